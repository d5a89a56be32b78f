// @ts-check
// The pension dialog's informative aids as pure functions: the BVG age
// bracket of the contract year and the arithmetic contribution estimate.
// Neither ever feeds the pay computation.

/** @typedef {'fr' | 'de' | 'it'} Lang */

/** @param {Record<Lang, string>} texts @param {string} lang */
const pick = (texts, lang) => texts[/** @type {Lang} */ (lang)] ?? texts.fr;

export const AGE_TEXTS = Object.freeze({
  missingBirth: { fr: 'À compléter dans Mon profil', de: 'Im Profil eintragen', it: 'Da compilare nel profilo' },
  unknown: { fr: 'Non renseigné', de: 'Nicht angegeben', it: 'Non indicato' },
  years: { fr: 'ans', de: 'Jahre', it: 'anni' },
  helpLabel: { fr: 'LPP/BVG : aide et explications', de: 'BVG: Hilfe und Erklärung', it: 'LPP: aiuto e spiegazioni' },
});

/** Age brackets and the statutory minimum old-age credit, by lowest age. */
export const AGE_BRACKETS = Object.freeze([
  { from: 55, label: { fr: '55 ans et plus', de: 'Ab 55 Jahren', it: '55 anni e oltre' }, credit: '18 %' },
  { from: 45, label: { fr: '45–54 ans', de: '45–54 Jahre', it: '45–54 anni' }, credit: '15 %' },
  { from: 35, label: { fr: '35–44 ans', de: '35–44 Jahre', it: '35–44 anni' }, credit: '10 %' },
  { from: 25, label: { fr: '25–34 ans', de: '25–34 Jahre', it: '25–34 anni' }, credit: '7 %' },
  { from: -Infinity, label: { fr: 'Avant 25 ans', de: 'Unter 25 Jahren', it: 'Meno di 25 anni' }, credit: '0 %' },
]);

/**
 * The four cells of the age-bracket aid. The BVG age is the age reached in
 * the contract's calendar year, whatever the birthday.
 * @param {unknown} birthDate YYYY-MM-DD from the profile
 * @param {unknown} start the contract form's start
 * @param {string} lang
 * @param {number} currentYear
 */
export function bvgAgeAid(birthDate, start, lang, currentYear) {
  const birth = String(birthDate ?? '');
  const startYear = Number(String(start ?? '').slice(0, 4));
  const year = startYear && Number.isFinite(startYear) ? startYear : currentYear;
  const wellFormed = /^\d{4}-\d{2}-\d{2}$/.test(birth);
  const birthYear = Number(birth.slice(0, 4));
  const valid = wellFormed && birthYear >= 1900 && birthYear <= year;
  const birthCell = wellFormed ? `${birth.slice(8, 10)}.${birth.slice(5, 7)}.${birth.slice(0, 4)}` : pick(AGE_TEXTS.missingBirth, lang);
  if (!valid) {
    return { valid, year, age: null, birth: birthCell, ageText: pick(AGE_TEXTS.unknown, lang), bracket: pick(AGE_TEXTS.unknown, lang), credit: '—' };
  }
  const age = year - birthYear;
  const bracket = /** @type {(typeof AGE_BRACKETS)[number]} */ (AGE_BRACKETS.find((b) => age >= b.from));
  return {
    valid,
    year,
    age,
    birth: birthCell,
    ageText: `${age} ${pick(AGE_TEXTS.years, lang)} (${year})`,
    bracket: pick(bracket.label, lang),
    credit: bracket.credit,
  };
}

/** The one documented year of the estimate: coordination, hourly ceiling and minimum insured, CHF/h. */
export const LPP_ESTIMATE_RULES = Object.freeze({ 2025: { coord: 12.1, ceiling: 41.5, minimum: 1.75 } });

export const ESTIMATE_MESSAGES = Object.freeze({
  documented: {
    fr: 'Barème 2025 documenté (TEMP BASIC swissstaffing) : plafond 41,50 CHF/h, minimum assuré 1,75 CHF/h.',
    de: 'Dokumentierter Tarif 2025 (swissstaffing TEMP BASIC): Obergrenze 41,50 CHF/Std., versichertes Minimum 1,75 CHF/Std.',
    it: 'Tariffa 2025 documentata (TEMP BASIC swissstaffing): limite 41,50 CHF/ora, minimo assicurato 1,75 CHF/ora.',
  },
  unverified: {
    fr: 'Barème annuel non vérifié : estimation seulement.',
    de: 'Jahrestarif ungeprüft: nur Schätzung.',
    it: 'Tariffa completa dell’anno non verificata: stima indicativa senza limiti automatici.',
  },
  grossBase: {
    fr: 'Assiette « brut » sélectionnée : régime propre à la caisse ; vérifiez son règlement.',
    de: 'Berechnungsbasis «Brutto» gewählt: kassenspezifische Regelung prüfen.',
    it: 'Base «lordo» selezionata: verificare il regolamento specifico della cassa.',
  },
  unconfirmed: {
    fr: 'Affiliation à confirmer auprès de votre agence.',
    de: 'Anschluss nicht bestätigt: kein verbindlicher BVG-Abzug. Bei der Agentur nachfragen.',
    it: 'Affiliazione da confermare con l’agenzia.',
  },
  notAffiliated: {
    fr: 'Agence : non affilié. Aucune retenue simulée ; vérifiez que les conditions légales sont bien remplies.',
    de: 'Laut Agentur nicht versichert. Kein Abzug simuliert; gesetzliche Voraussetzungen prüfen.',
    it: 'Secondo l’agenzia non affiliato. Nessuna trattenuta simulata; verificare i requisiti di legge.',
  },
  invalid: {
    fr: 'Valeur invalide : vérifiez les heures, le salaire et les taux.',
    de: 'Ungültiger Wert: Stunden, Lohn und Beitragssätze prüfen.',
    it: 'Valore non valido: controllare ore, salario e aliquote.',
  },
  missingRate: {
    fr: 'Indiquez un taux salarié valable, provenant de votre fiche de paie ou du règlement de caisse.',
    de: 'Gültigen Arbeitnehmerbeitrag aus Lohnabrechnung oder Pensionskassenreglement eingeben.',
    it: 'Inserire l’aliquota dipendente indicata nella busta paga o nel regolamento della cassa.',
  },
  simulation: {
    fr: 'Simulation seulement : les autres composantes du salaire, le seuil d’affiliation et les arrondis de caisse restent à contrôler.',
    de: 'Nur Simulation: weitere Lohnbestandteile, Versicherungspflicht und Rundung sind zu prüfen.',
    it: 'Solo simulazione: verificare altre componenti, obbligo assicurativo e arrotondamenti.',
  },
});

/**
 * A number input of the estimate: trimmed, decimal comma as a point; a finite
 * value ≥ 0, else undefined (empty or invalid counts as not given).
 * @param {unknown} text
 * @returns {number | undefined}
 */
export function estimateNumber(text) {
  const s = String(text ?? '').trim().replace(/,/g, '.');
  if (!s) return undefined;
  const n = Number(s);
  return Number.isFinite(n) && n >= 0 ? n : undefined;
}

/**
 * @typedef {object} EstimateInputs
 * @property {unknown} hours     example hours (text)
 * @property {unknown} hourly    example hourly wage (text)
 * @property {unknown} coord     the contract form's coordination (text)
 * @property {unknown} employee  the contract form's BVG rate (text)
 * @property {unknown} employer  the employer share (text)
 * @property {string} coverage   "unknown" | "yes" | "no"
 * @property {string} base       "insured" | "gross"
 * @property {number} year
 */

/**
 * The arithmetic estimate: amounts are undefined when not computed.
 * @param {EstimateInputs} input
 * @param {string} lang
 */
export function lppEstimate(input, lang) {
  const hours = estimateNumber(input.hours);
  const hourly = estimateNumber(input.hourly);
  const coord = estimateNumber(input.coord);
  const employee = estimateNumber(input.employee);
  const employer = estimateNumber(input.employer);
  const rule = Object.hasOwn(LPP_ESTIMATE_RULES, input.year)
    ? LPP_ESTIMATE_RULES[/** @type {2025} */ (input.year)]
    : undefined;
  /** @type {(keyof typeof ESTIMATE_MESSAGES)[]} */
  const keys = [rule ? 'documented' : 'unverified'];
  if (input.base === 'gross') keys.push('grossBase');
  if (input.coverage === 'unknown') keys.push('unconfirmed');
  if (input.coverage === 'no') keys.push('notAffiliated');
  if (
    hours === undefined ||
    hourly === undefined ||
    coord === undefined ||
    employee === undefined ||
    employee > 100 ||
    (employer !== undefined && employer > 100)
  ) {
    keys.push('invalid');
  }

  const gross = hours !== undefined && hourly !== undefined ? hours * hourly : undefined;
  /** @type {number | undefined} */
  let insured;
  if (gross !== undefined && coord !== undefined && hours !== undefined && hourly !== undefined) {
    if (input.base === 'gross') insured = gross;
    else if (rule && Math.abs(coord - rule.coord) < 0.00001) {
      const perHour = hourly < coord ? 0 : Math.max(rule.minimum, Math.min(hourly, rule.ceiling) - coord);
      insured = perHour * hours;
    } else insured = Math.max(0, hourly - coord) * hours;
  }
  const eligible =
    input.coverage === 'yes' && employee !== undefined && employee <= 100 && gross !== undefined && insured !== undefined;
  if (input.coverage === 'yes' && employee === undefined) keys.push('missingRate');
  keys.push('simulation');

  const employeeAmount = eligible ? (/** @type {number} */ (insured) * /** @type {number} */ (employee)) / 100 : undefined;
  const employerAmount =
    eligible && employer !== undefined && employer <= 100 ? (/** @type {number} */ (insured) * employer) / 100 : undefined;
  return {
    gross,
    insured,
    employee: employeeAmount,
    employer: employerAmount,
    messages: keys.map((k) => pick(ESTIMATE_MESSAGES[k], lang)),
  };
}
