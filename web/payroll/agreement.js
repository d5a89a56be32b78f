// @ts-check
// What the temp-work collective agreement expects of a contract: the vacation
// share by age and the hourly minimum wage of a category. These only inform;
// the pay computation keeps reading the contract's own settings.
import { officialFigure } from './official-figures.js';
import { payAmounts } from './compute.js';
import { contractYearFromDate, defaultPaySettings, normalizedPaySettings } from './contracts.js';
import { numberOrZero, round2 } from './num.js';

/**
 * @typedef {import('./types.js').Contract} Contract
 * @typedef {'under20' | '20to49' | 'from50'} AgeBracket
 * @typedef {{ title: string, url: string }} FigureSource
 * @typedef {{ value: number, bracket: AgeBracket, source: FigureSource, verified: boolean }} VacationShare
 * @typedef {'unskilled' | 'unskilledHigh' | 'geneva' | 'skilled'} MinWageCategory
 * @typedef {{ category: MinWageCategory, basisHourly: number, minimum: number, below: boolean,
 *   date: string, from: string, to: string, source: FigureSource, verified: boolean }} MinWageCheck
 */

/** The figure key of each age bracket's vacation share. */
const VACATION_KEYS = Object.freeze({ under20: 'vacationUnder20', '20to49': 'vacation20to49', from50: 'vacationFrom50' });

/** The minimum-wage categories a contract may name, in the order the form offers them. */
export const MIN_WAGE_CATEGORIES = /** @type {readonly MinWageCategory[]} */ (Object.freeze(['unskilled', 'unskilledHigh', 'geneva', 'skilled']));

const ISO_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/**
 * The year of a YYYY-MM-DD text, or NaN.
 * @param {unknown} date
 */
function yearOf(date) {
  const m = ISO_DATE.exec(String(date ?? ''));
  return m ? Number(m[1]) : NaN;
}

/**
 * The agreement's age bracket for a calendar year. The agreement counts in
 * birthday years: the whole calendar year of the 20th birthday already has
 * the 20–49 share, the whole year of the 50th birthday already the higher one.
 * @param {number} birthYear
 * @param {number} year
 * @returns {AgeBracket}
 */
export function ageBracketForYear(birthYear, year) {
  const age = year - birthYear;
  if (age < 20) return 'under20';
  return age < 50 ? '20to49' : 'from50';
}

/**
 * The agreement's vacation share on a date for someone born on birthDate;
 * null without a readable birth date or date, a date before the birth, or
 * when no figure is recorded for that date.
 * @param {unknown} birthDate YYYY-MM-DD
 * @param {unknown} date YYYY-MM-DD
 * @returns {VacationShare | null}
 */
export function vacationShareForAge(birthDate, date) {
  const birthYear = yearOf(birthDate);
  const year = yearOf(date);
  if (!Number.isFinite(birthYear) || !Number.isFinite(year) || String(date) < String(birthDate)) return null;
  const bracket = ageBracketForYear(birthYear, year);
  const figure = officialFigure(VACATION_KEYS[bracket], String(date));
  if (!figure) return null;
  return { value: figure.value, bracket, source: figure.source, verified: figure.verified };
}

/**
 * The pay settings proposed for a new contract: the defaults of its rate and start year, with
 * the agreement's vacation share for the worker's age at the start when the birth date is
 * known (the bracket of the start's calendar year, as vacationShareForAge gives it). Without a
 * readable birth date or start, the default share stays.
 * @param {unknown} rate
 * @param {unknown} start YYYY-MM-DD
 * @param {unknown} birthDate YYYY-MM-DD
 * @param {number} fallbackYear the year of the defaults when the start has none
 * @returns {import('./types.js').PaySettings}
 */
export function proposedPaySettings(rate, start, birthDate, fallbackYear) {
  const settings = defaultPaySettings(rate, contractYearFromDate(start, fallbackYear));
  const share = vacationShareForAge(birthDate, start);
  if (share) settings.holiday = share.value;
  return settings;
}

/**
 * Whether a contract's dates reach into a calendar year where the vacation
 * bracket changes (the year of the 20th or of the 50th birthday): the first
 * such change after the start year, or null. An open end (empty) runs on, so
 * it reaches every later change.
 * @param {unknown} birthDate
 * @param {unknown} start
 * @param {unknown} end
 * @returns {{ year: number, age: 20 | 50, from: AgeBracket, to: AgeBracket } | null}
 */
export function ageBracketChange(birthDate, start, end) {
  const birthYear = yearOf(birthDate);
  const startYear = yearOf(start);
  if (!Number.isFinite(birthYear) || !Number.isFinite(startYear)) return null;
  const endText = String(end ?? '');
  const endYear = endText === '' ? Infinity : yearOf(endText);
  if (Number.isNaN(endYear)) return null;
  for (const age of /** @type {const} */ ([20, 50])) {
    const year = birthYear + age;
    if (year > startYear && year <= endYear) {
      return { year, age, from: ageBracketForYear(birthYear, year - 1), to: ageBracketForYear(birthYear, year) };
    }
  }
  return null;
}

/**
 * Whether a stored value names a minimum-wage category.
 * @param {unknown} value
 * @returns {value is MinWageCategory}
 */
export function isMinWageCategory(value) {
  return typeof value === 'string' && /** @type {readonly string[]} */ (MIN_WAGE_CATEGORIES).includes(value);
}

/**
 * The basis wage per hour of a contract: its rate without the vacation,
 * public-holiday and 13th-month shares, exactly as the day computation
 * splits it.
 * @param {Partial<Contract>} contract
 * @param {number} fallbackYear the year of the defaults when the start has none
 */
export function contractBasisHourly(contract, fallbackYear) {
  const noPension = { subject: /** @type {const} */ ('no'), mode: /** @type {const} */ ('auto'), rate: 0, coord: 0, basisDisabled: true };
  return payAmounts(1, 0, numberOrZero(contract.rate), normalizedPaySettings(contract, fallbackYear), noPension).basisHourly;
}

/**
 * The contract's basis wage per hour against the agreement's minimum for its
 * category, at its start and (when it has one) at its end; the higher of the
 * two minimums counts. Null when the contract names no known category, has
 * no rate or no readable start, or no minimum is recorded for its dates. The
 * comparison is made on the cent, as both amounts are shown.
 * @param {Partial<Contract> & { minWageCategory?: unknown }} contract
 * @returns {MinWageCheck | null}
 */
export function minimumWageCheck(contract) {
  const category = contract?.minWageCategory;
  if (!isMinWageCategory(category)) return null;
  const rate = Number(contract.rate);
  if (!Number.isFinite(rate) || rate <= 0 || !ISO_DATE.test(String(contract.start ?? ''))) return null;
  const dates = [String(contract.start)];
  if (ISO_DATE.test(String(contract.end ?? ''))) dates.push(String(contract.end));
  /** @type {{ date: string, figure: NonNullable<ReturnType<typeof officialFigure>> } | null} */
  let highest = null;
  for (const date of dates) {
    const figure = officialFigure(`minWage.${category}`, date);
    if (figure && (!highest || figure.value > highest.figure.value)) highest = { date, figure };
  }
  if (!highest) return null;
  const basisHourly = contractBasisHourly(contract, yearOf(contract.start));
  const minimum = highest.figure.value;
  return {
    category,
    basisHourly,
    minimum,
    below: round2(basisHourly) < minimum,
    date: highest.date,
    from: highest.figure.from,
    to: highest.figure.to,
    source: highest.figure.source,
    verified: highest.figure.verified,
  };
}
