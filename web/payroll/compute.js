// @ts-check
// The pay of saved days: weekly overtime per contract, basis wage and shares,
// deductions, net and allowances. Nothing is rounded here; rounding belongs to
// the display.
import { numberOrZero } from './num.js';
import { weekKey } from './dates.js';
import { contractIndex, defaultPaySettings, normalizedPaySettings } from './contracts.js';
import { lppRule, shortMissionBvg } from './lpp.js';

/**
 * @typedef {import('./types.js').Contract} Contract
 * @typedef {import('./types.js').PaySettings} PaySettings
 * @typedef {import('./types.js').DayEntry} DayEntry
 * @typedef {import('./types.js').ComputedDay} ComputedDay
 * @typedef {import('./types.js').Totals} Totals
 * @typedef {import('./types.js').DayAmounts} DayAmounts
 * @typedef {import('./types.js').LppDaySettings} LppDaySettings
 * @typedef {import('./types.js').PaymentChoices} PaymentChoices
 * @typedef {import('./types.js').ComputeContext} ComputeContext
 */

/** @returns {Totals} */
export function emptyTotals() {
  return {
    hours: 0,
    normal: 0,
    extra: 0,
    base: 0,
    basisWage: 0,
    bonus: 0,
    gross: 0,
    deductions: 0,
    net: 0,
    payable: 0,
    holiday: 0,
    public: 0,
    thirteenth: 0,
    ahv: 0,
    alv: 0,
    nbu: 0,
    ktg: 0,
    vollzug: 0,
    bvg: 0,
    bvgBasis: 0,
    missing: 0,
    expenses: 0,
  };
}

/** Row fields summed one to one into the totals (`deduction` goes to `deductions`). */
export const SUMMED_ROW_FIELDS = Object.freeze(
  /** @type {const} */ ([
    'normal',
    'extra',
    'base',
    'basisWage',
    'bonus',
    'gross',
    'net',
    'expenses',
    'holiday',
    'public',
    'thirteenth',
    'ahv',
    'alv',
    'nbu',
    'ktg',
    'vollzug',
    'bvg',
    'bvgBasis',
  ]),
);

/**
 * Splits a day's hours on a weekly counter: hours are normal until the running
 * total reaches the limit.
 * @param {number} prev hours already on the counter
 * @param {number} worked
 * @param {number} limit
 */
export function splitOvertime(prev, worked, limit) {
  const extra = Math.max(0, prev + worked - limit) - Math.max(0, prev - limit);
  return { normal: worked - extra, extra };
}

/**
 * Every amount of a block of hours at one rate and one set of settings, in the
 * order the pay statement builds them.
 * @param {number} worked
 * @param {number} extra overtime hours among the worked hours
 * @param {number} rate gross hourly rate, all shares included
 * @param {PaySettings} s
 * @param {LppDaySettings} lpp
 * @returns {DayAmounts}
 */
export function payAmounts(worked, extra, rate, s, lpp) {
  const factor = (1 + (s.holiday + s.public) / 100) * (1 + s.thirteenth / 100);
  const basisHourly = factor > 0 ? rate / factor : 0;
  const holidayHourly = (basisHourly * s.holiday) / 100;
  const publicHourly = (basisHourly * s.public) / 100;
  // The 13th month is due on the basis plus the vacation and holiday shares.
  const thirteenthHourly = ((basisHourly + holidayHourly + publicHourly) * s.thirteenth) / 100;
  const overtimeBasisHourly = basisHourly * (1 + s.thirteenth / 100);
  const base = worked * rate;
  const basisWage = worked * basisHourly;
  const bonus = (extra * overtimeBasisHourly * s.ot) / 100;
  const gross = base + bonus;
  const bvgBasisHourly = lpp.basisDisabled ? 0 : Math.max(0, rate - lpp.coord);
  const bvgBasis = worked * bvgBasisHourly;
  const ahv = (gross * s.ahv) / 100;
  const alv = (gross * s.alv) / 100;
  const nbu = (gross * s.nbu) / 100;
  const ktg = (gross * s.ktg) / 100;
  const vollzug = (gross * s.vollzug) / 100;
  const bvg = (bvgBasis * lpp.rate) / 100;
  const deduction = ahv + alv + nbu + ktg + vollzug + bvg;
  return {
    base,
    basisWage,
    bonus,
    gross,
    deduction,
    net: gross - deduction,
    holiday: worked * holidayHourly,
    public: worked * publicHourly,
    thirteenth: worked * thirteenthHourly,
    ahv,
    alv,
    nbu,
    ktg,
    vollzug,
    bvg,
    bvgBasis,
    basisHourly,
    overtimeBasisHourly,
    bvgBasisHourly,
  };
}

/**
 * The contract's meal, travel and other allowances for a day; a flag switches
 * its allowance off only when it is explicitly false.
 * @param {Partial<DayEntry>} day
 * @param {Partial<Contract>} contract
 */
export function dayAllowances(day, contract) {
  /** @param {unknown} flag @param {unknown} amount */
  const one = (flag, amount) => (flag === false ? 0 : Math.max(0, numberOrZero(amount)));
  return {
    meal: one(day.mealEligible, contract.mealAllowance),
    travel: one(day.travelEligible, contract.travelAllowance),
    other: one(day.otherEligible, contract.otherAllowance),
  };
}

/**
 * What reaches the worker now: the net minus the shares the agency holds back,
 * plus the allowances. The public-holiday share is never held.
 * @param {Pick<Totals, 'net' | 'holiday' | 'thirteenth' | 'expenses'>} t
 * @param {PaymentChoices | undefined} payment
 */
export function netPayable(t, payment) {
  return (
    t.net -
    (payment?.holiday === 'held' ? t.holiday : 0) -
    (payment?.thirteenth === 'held' ? t.thirteenth : 0) +
    t.expenses
  );
}

/** The members every row sets itself; any other member of a day is copied. */
const ROW_OWN_KEYS = new Set([
  'date',
  'hours',
  'note',
  'contractId',
  'mealEligible',
  'travelEligible',
  'otherEligible',
  'normal',
  'extra',
  'deduction',
  'basisHourly',
  'overtimeBasisHourly',
  'bvgBasisHourly',
  'lppSubject',
  'lppMode',
  'paySettings',
  'contract',
  'conflict',
  ...SUMMED_ROW_FIELDS,
]);

/**
 * @typedef {{ settings: PaySettings, lpp: LppDaySettings, rowSettings: PaySettings,
 *   bvgFrom: string | null, waiting: LppDaySettings }} ContractTerms
 * `bvgFrom`: the first day BVG is due on a short mission (null: from the first day); the days
 * before it take `waiting`, the same rule with the basis switched off.
 */

/**
 * @param {Contract | null} c
 * @param {ComputeContext} context
 * @returns {ContractTerms}
 */
function contractTerms(c, context) {
  const settings = c ? normalizedPaySettings(c, context.year) : defaultPaySettings(0, context.year);
  const prefs = c && context.prefsFor ? context.prefsFor(c) : null;
  const lpp = lppRule(prefs, settings);
  // Shared by the rows of one contract within a call.
  const rowSettings = Object.freeze(Object.assign({}, settings, { bvgRate: lpp.rate, bvgCoord: lpp.coord }));
  const bvgFrom = c ? shortMissionBvg(c, prefs) : null;
  return { settings, lpp, rowSettings, bvgFrom, waiting: { ...lpp, basisDisabled: true } };
}

// Week keys of dates, kept across calls: a calendar fact that never changes,
// and the costliest step of a day (two dates built per call otherwise).
/** @type {Map<string, string>} */
const weekKeys = new Map();
/** @param {string} date */
function weekKeyOf(date) {
  let key = weekKeys.get(date);
  if (key === undefined) {
    if (weekKeys.size >= 100000) weekKeys.clear();
    key = weekKey(date);
    weekKeys.set(date, key);
  }
  return key;
}

/** @param {unknown} date */
const dateText = (date) => (typeof date === 'string' ? date : String(date ?? ''));

/**
 * Computes a list of saved days. The list is not changed; the weekly counters
 * live for this call only, so the caller decides which period they see.
 * @param {ReadonlyArray<DayEntry>} days
 * @param {ComputeContext} context
 * @returns {{ rows: ComputedDay[], sum: Totals }}
 */
export function computeDays(days, context) {
  const sum = emptyTotals();
  /** @type {Map<string, number>} */
  const counters = new Map();
  /** @type {ComputedDay[]} */
  const rows = [];
  const index = contractIndex(context.contracts);
  // Settings, pension rule and the row's settings are the same for every day
  // of a contract: build them once per call (the preferences are asked for
  // once per contract, not once per day).
  /** @type {Map<Contract | null, ContractTerms>} */
  const terms = new Map();

  const list = (Array.isArray(days) ? days : []).filter((d) => d && typeof d === 'object');
  const dates = list.map((d) => dateText(d.date));
  let inOrder = true;
  for (let i = 1; i < dates.length && inOrder; i++) inOrder = dates[i - 1] <= dates[i];
  /** @type {number[]} */
  const order = list.map((_, i) => i);
  if (!inOrder) order.sort((a, b) => (dates[a] < dates[b] ? -1 : dates[a] > dates[b] ? 1 : a - b));

  for (const i of order) {
    const day = list[i];
    const date = dates[i];
    const cover = index.coverage(day.date);
    const c = index.forDay(day, cover);
    let entry = terms.get(c);
    if (!entry) {
      entry = contractTerms(c, context);
      terms.set(c, entry);
    }
    const { settings } = entry;
    // A short mission's first 13 weeks carry no BVG (dates compare as text).
    const lpp = entry.bvgFrom !== null && date < entry.bvgFrom ? entry.waiting : entry.lpp;
    const worked = numberOrZero(day.hours);

    const key = `${weekKeyOf(date)}::${c ? c.id : day.contractId || 'sans-contrat'}`;
    const prev = counters.get(key) ?? 0;
    const { normal, extra } = splitOvertime(prev, worked, settings.limit);
    counters.set(key, prev + worked);

    const rate = c ? numberOrZero(c.rate) : 0;
    const amounts = payAmounts(worked, extra, rate, settings, lpp);

    let expenses = 0;
    if (c && worked > 0) {
      const a = dayAllowances(day, c);
      expenses = a.meal + a.travel + a.other;
    }

    sum.hours += worked;
    sum.normal += normal;
    sum.extra += extra;
    sum.base += amounts.base;
    sum.basisWage += amounts.basisWage;
    sum.bonus += amounts.bonus;
    sum.gross += amounts.gross;
    sum.deductions += amounts.deduction;
    sum.net += amounts.net;
    sum.expenses += expenses;
    sum.holiday += amounts.holiday;
    sum.public += amounts.public;
    sum.thirteenth += amounts.thirteenth;
    sum.ahv += amounts.ahv;
    sum.alv += amounts.alv;
    sum.nbu += amounts.nbu;
    sum.ktg += amounts.ktg;
    sum.vollzug += amounts.vollzug;
    sum.bvg += amounts.bvg;
    sum.bvgBasis += amounts.bvgBasis;
    if (!c) sum.missing += 1;

    // One literal with every member: copying the day first and adding the
    // amounts after makes V8 grow each row member by member, which dominated
    // the time of long computations.
    /** @type {ComputedDay} */
    const row = {
      date: day.date,
      hours: day.hours,
      note: day.note,
      contractId: day.contractId,
      mealEligible: day.mealEligible,
      travelEligible: day.travelEligible,
      otherEligible: day.otherEligible,
      normal,
      extra,
      base: amounts.base,
      basisWage: amounts.basisWage,
      bonus: amounts.bonus,
      gross: amounts.gross,
      deduction: amounts.deduction,
      net: amounts.net,
      expenses,
      holiday: amounts.holiday,
      public: amounts.public,
      thirteenth: amounts.thirteenth,
      ahv: amounts.ahv,
      alv: amounts.alv,
      nbu: amounts.nbu,
      ktg: amounts.ktg,
      vollzug: amounts.vollzug,
      bvg: amounts.bvg,
      bvgBasis: amounts.bvgBasis,
      basisHourly: amounts.basisHourly,
      overtimeBasisHourly: amounts.overtimeBasisHourly,
      bvgBasisHourly: amounts.bvgBasisHourly,
      lppSubject: lpp.subject,
      lppMode: lpp.mode,
      paySettings: entry.rowSettings,
      contract: c,
      conflict: cover.count > 1,
    };
    // Members a day may carry beyond the usual ones are kept as well.
    for (const k in day) if (!ROW_OWN_KEYS.has(k)) /** @type {any} */ (row)[k] = /** @type {any} */ (day)[k];
    rows.push(row);
  }
  sum.payable = netPayable(sum, context.payment);
  return { rows, sum };
}
