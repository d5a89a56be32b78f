// @ts-check
// Identity block of the weekly reports, kept in step with the profile and the chosen contract.

/**
 * Brings the report identity up to date from the profile and, when a
 * contract is chosen in the report view, from that contract.
 * @param {boolean} [forceContract]
 */
export function syncReportProfileFromSources(forceContract = false) {}
