// @ts-check
// The built-in diagnostic: checks of the saved data, of the agreement between
// the computation and its period sums, and two fixed regression cases of the
// pay formulas. It reads only.
import { data } from '../store/store.js';
import { appLang, euro, h, monthLabel, num } from '../ui/format.js';
import { contractIndex, defaultPaySettings, normalizedPaySettings } from './contracts.js';
import { idText } from './ids.js';
import { computeDays, netPayable, payAmounts, splitOvertime } from './compute.js';
import { daysForMonth, dashboardSelectedMonth, sumComputedRows } from './periods.js';

/**
 * @typedef {import('./types.js').Contract} Contract
 * @typedef {{ name: string, ok: boolean, detail: string, level: 'error' | 'warn' }} DiagnosticCheck
 */

/** @type {Readonly<Record<'fr' | 'de' | 'it', Readonly<Record<string, string>>>>} */
export const DIAG_I18N = Object.freeze({
  fr: Object.freeze({
    ids: 'Identifiants des contrats',
    contracts: 'Contrats complets',
    oneDate: 'Une seule saisie par date',
    hours: 'Heures valides',
    link: 'Rattachement contrat',
    global: 'Cohérence calcul global',
    dashboard: 'Tableau de bord / mois sélectionné',
    bvg: 'Paramètres BVG',
    payRef: 'Test de référence paie',
    weekOT: 'Test heures sup. hebdomadaires',
    overlap: 'Chevauchements de contrats',
    duplicateIds: 'Des contrats utilisent le même identifiant.',
    noDuplicateIds: 'Aucun identifiant de contrat en double.',
    badContracts: '{n} contrat(s) incomplet(s) ou incohérent(s).',
    checkedContracts: '{n} contrat(s) vérifié(s).',
    duplicateDates: '{n} date(s) enregistrée(s) plusieurs fois.',
    noDuplicateDates: 'Aucune date en double.',
    invalidHours: '{n} journée(s) avec un nombre d’heures invalide.',
    checkedDays: '{n} journée(s) vérifiée(s).',
    missingLink: '{missing} sans contrat, {outside} hors période de contrat.',
    allLinked: 'Toutes les journées sont rattachées à un contrat valable.',
    globalDetail: 'Heures {hours} · Brut {gross} · BVG {bvg}.',
    dashboardDetail: '{month} : {hours} h · {gross} brut.',
    badBvg: '{n} contrat(s) avec paramètres BVG invalides.',
    goodBvg: 'Paramètres BVG numériques sur tous les contrats.',
    payRefDetail: '259 h · 57 h sup · brut {gross} · BVG {bvg}.',
    weekDetail: '50 h avec seuil 45 h → {extra} h sup.',
    conflicts: '{n} journée(s) concernée(s) par plusieurs contrats.',
    noConflicts: 'Aucun chevauchement détecté.',
    summaryErr: 'Diagnostic : {errors} problème(s) à corriger{warns}.',
    summaryOk: 'Diagnostic réussi : aucun problème bloquant{warns}.',
    warnSuffix: ' et {n} avertissement(s)',
    warnSuffixOk: ' · {n} avertissement(s)',
    statusWarn: 'À vérifier',
    statusError: 'Erreur',
  }),
  de: Object.freeze({
    ids: 'Vertragskennungen',
    contracts: 'Vollständige Verträge',
    oneDate: 'Nur eine Erfassung pro Datum',
    hours: 'Gültige Stunden',
    link: 'Vertragszuordnung',
    global: 'Konsistenz der Gesamtberechnung',
    dashboard: 'Dashboard / ausgewählter Monat',
    bvg: 'BVG-Parameter',
    payRef: 'Referenztest Lohnabrechnung',
    weekOT: 'Test wöchentliche Überstunden',
    overlap: 'Vertragsüberschneidungen',
    duplicateIds: 'Mehrere Verträge verwenden dieselbe Kennung.',
    noDuplicateIds: 'Keine doppelten Vertragskennungen.',
    badContracts: '{n} unvollständige oder inkonsistente Verträge.',
    checkedContracts: '{n} Vertrag/Verträge geprüft.',
    duplicateDates: '{n} Datum/Daten mehrfach erfasst.',
    noDuplicateDates: 'Keine doppelten Daten.',
    invalidHours: '{n} Tag/Tage mit ungültiger Stundenzahl.',
    checkedDays: '{n} Tag/Tage geprüft.',
    missingLink: '{missing} ohne Vertrag, {outside} ausserhalb der Vertragsperiode.',
    allLinked: 'Alle Tage sind einem gültigen Vertrag zugeordnet.',
    globalDetail: 'Stunden {hours} · Brutto {gross} · BVG {bvg}.',
    dashboardDetail: '{month}: {hours} Std. · {gross} brutto.',
    badBvg: '{n} Vertrag/Verträge mit ungültigen BVG-Parametern.',
    goodBvg: 'Numerische BVG-Parameter bei allen Verträgen.',
    payRefDetail: '259 Std. · 57 Std. Überzeit · brutto {gross} · BVG {bvg}.',
    weekDetail: '50 Std. bei Schwelle 45 Std. → {extra} Std. Überzeit.',
    conflicts: '{n} Tag/Tage von mehreren Verträgen betroffen.',
    noConflicts: 'Keine Überschneidung erkannt.',
    summaryErr: 'Diagnose: {errors} Problem(e) zu korrigieren{warns}.',
    summaryOk: 'Diagnose erfolgreich: kein blockierendes Problem{warns}.',
    warnSuffix: ' und {n} Warnung(en)',
    warnSuffixOk: ' · {n} Warnung(en)',
    statusWarn: 'Prüfen',
    statusError: 'Fehler',
  }),
  it: Object.freeze({
    ids: 'Identificativi dei contratti',
    contracts: 'Contratti completi',
    oneDate: 'Una sola registrazione per data',
    hours: 'Ore valide',
    link: 'Associazione al contratto',
    global: 'Coerenza del calcolo globale',
    dashboard: 'Dashboard / mese selezionato',
    bvg: 'Parametri BVG/LPP',
    payRef: 'Test di riferimento paga',
    weekOT: 'Test straordinari settimanali',
    overlap: 'Sovrapposizioni di contratti',
    duplicateIds: 'Più contratti usano lo stesso identificativo.',
    noDuplicateIds: 'Nessun identificativo di contratto duplicato.',
    badContracts: '{n} contratto/i incompleto/i o incoerente/i.',
    checkedContracts: '{n} contratto/i verificato/i.',
    duplicateDates: '{n} data/e registrata/e più volte.',
    noDuplicateDates: 'Nessuna data duplicata.',
    invalidHours: '{n} giornata/e con un numero di ore non valido.',
    checkedDays: '{n} giornata/e verificata/e.',
    missingLink: '{missing} senza contratto, {outside} fuori dal periodo contrattuale.',
    allLinked: 'Tutte le giornate sono associate a un contratto valido.',
    globalDetail: 'Ore {hours} · Lordo {gross} · BVG/LPP {bvg}.',
    dashboardDetail: '{month}: {hours} h · {gross} lordo.',
    badBvg: '{n} contratto/i con parametri BVG/LPP non validi.',
    goodBvg: 'Parametri BVG/LPP numerici per tutti i contratti.',
    payRefDetail: '259 h · 57 h straord. · lordo {gross} · BVG/LPP {bvg}.',
    weekDetail: '50 h con soglia 45 h → {extra} h straord.',
    conflicts: '{n} giornata/e interessata/e da più contratti.',
    noConflicts: 'Nessuna sovrapposizione rilevata.',
    summaryErr: 'Diagnostica: {errors} problema/i da correggere{warns}.',
    summaryOk: 'Diagnostica riuscita: nessun problema bloccante{warns}.',
    warnSuffix: ' e {n} avviso/i',
    warnSuffixOk: ' · {n} avviso/i',
    statusWarn: 'Da verificare',
    statusError: 'Errore',
  }),
});

/**
 * @param {unknown} a
 * @param {unknown} b
 * @param {number} [tolerance]
 */
export function diagNearly(a, b, tolerance = 0.02) {
  return Math.abs(Number(a ?? 0) - Number(b ?? 0)) <= tolerance;
}

/**
 * The diagnostic text of the interface language (else French, else the key),
 * with every {name} replaced by its value.
 * @param {string} key
 * @param {Record<string, unknown>} [values]
 */
export function diagText(key, values = {}) {
  const table = /** @type {Record<string, Readonly<Record<string, string>>>} */ (DIAG_I18N);
  let text = table[appLang]?.[key] ?? DIAG_I18N.fr[key] ?? key;
  for (const [name, value] of Object.entries(values)) text = text.split(`{${name}}`).join(String(value));
  return text;
}

/**
 * The reference month: 259 h of which 57 h overtime at 35.50 CHF/h, computed
 * as one block with the 2026 settings and no pension preferences.
 */
export function diagnosticReferencePayroll() {
  /** @type {Contract} */
  const contract = {
    id: '__diag__',
    agency: 'Diagnostic',
    customerCompany: '',
    companyStreet: '',
    companyCity: '',
    customerName: '',
    reportEmail: '',
    orderNumber: '',
    siteNumber: '',
    reportTemplate: '',
    start: '2026-09-01',
    end: '2026-09-30',
    rate: 35.5,
    paySettings: {
      limit: 45,
      ot: 25,
      bvgCoord: 12.1,
      bvgRate: 10,
      ahv: 5.3,
      alv: 1.1,
      nbu: 2.86,
      ktg: 0.4,
      vollzug: 0.4,
      holiday: 13.04,
      public: 2.77,
      thirteenth: 8.33,
    },
  };
  const settings = normalizedPaySettings(contract);
  const hours = 259;
  const extra = 57;
  const a = payAmounts(hours, extra, contract.rate, settings, {
    subject: 'yes',
    mode: 'auto',
    rate: settings.bvgRate,
    coord: settings.bvgCoord,
    basisDisabled: false,
  });
  const result = {
    hours,
    normal: hours - extra,
    extra,
    basisHourly: a.basisHourly,
    base: a.base,
    basisWage: a.basisWage,
    bonus: a.bonus,
    gross: a.gross,
    holiday: a.holiday,
    public: a.public,
    thirteenth: a.thirteenth,
    bvgBasis: a.bvgBasis,
    bvg: a.bvg,
    ahv: a.ahv,
    alv: a.alv,
    nbu: a.nbu,
    ktg: a.ktg,
    vollzug: a.vollzug,
    deductions: a.deduction,
    net: a.net,
    payable: 0,
  };
  result.payable = netPayable({ ...result, expenses: 0 }, { holiday: 'held', thirteenth: 'held' });
  return result;
}

/** Five days of 10 h on one weekly counter with a 45 h limit. */
export function diagnosticOvertimeWeek() {
  const contract = {
    id: '__diag_week__',
    agency: 'Diagnostic',
    start: '2026-09-07',
    end: '2026-09-13',
    rate: 35.5,
    paySettings: { ...defaultPaySettings(35.5, 2026), limit: 45, ot: 25 },
  };
  const days = ['2026-09-07', '2026-09-08', '2026-09-09', '2026-09-10', '2026-09-11'].map((date) => ({
    date,
    hours: 10,
  }));
  let counter = 0;
  let extra = 0;
  for (const day of days) {
    extra += splitOvertime(counter, day.hours, contract.paySettings.limit).extra;
    counter += day.hours;
  }
  return { contract, days, hours: counter, normal: counter - extra, extra };
}

/** @param {unknown} v @returns {v is Record<string, any>} */
const isObject = (v) => !!v && typeof v === 'object';

/**
 * Runs the eleven checks in order.
 * @returns {{ checks: DiagnosticCheck[], errors: number, warns: number, summary: string }}
 */
export function diagnosticChecks() {
  const contracts = Array.isArray(data.contracts) ? data.contracts : [];
  const days = Array.isArray(data.days) ? data.days : [];
  const index = contractIndex(contracts);
  /** @type {DiagnosticCheck[]} */
  const checks = [];
  /**
   * @param {string} key
   * @param {boolean} ok
   * @param {string} detail
   * @param {'error' | 'warn'} [level]
   */
  const add = (key, ok, detail, level = 'error') => checks.push({ name: diagText(key), ok, detail, level });

  // 1. Identifiers.
  const ids = new Set();
  let duplicateIds = false;
  for (const c of contracts) {
    const id = idText(isObject(c) ? c.id : undefined);
    if (ids.has(id)) duplicateIds = true;
    ids.add(id);
  }
  add('ids', !duplicateIds, diagText(duplicateIds ? 'duplicateIds' : 'noDuplicateIds'));

  // 2. Complete contracts.
  const badContracts = contracts.filter((c) => {
    if (!isObject(c)) return true;
    const rate = Number(c.rate);
    return (
      !String(c.agency ?? '').trim() || !c.start || !c.end || !(Number.isFinite(rate) && rate > 0) || c.end < c.start
    );
  }).length;
  add(
    'contracts',
    badContracts === 0,
    badContracts
      ? diagText('badContracts', { n: badContracts })
      : diagText('checkedContracts', { n: contracts.length }),
  );

  // 3. One entry per date.
  const dates = new Set();
  let repeats = 0;
  for (const d of days) {
    const date = isObject(d) ? d.date : undefined;
    if (dates.has(date)) repeats += 1;
    else dates.add(date);
  }
  add('oneDate', repeats === 0, repeats ? diagText('duplicateDates', { n: repeats }) : diagText('noDuplicateDates'));

  // 4. Hours.
  const invalidHours = days.filter((d) => {
    const n = Number(isObject(d) ? d.hours : NaN);
    return !(n > 0 && n <= 24);
  }).length;
  add(
    'hours',
    invalidHours === 0,
    invalidHours ? diagText('invalidHours', { n: invalidHours }) : diagText('checkedDays', { n: days.length }),
  );

  // 5. The stored link only: a day without a chosen contract counts as missing.
  let missing = 0;
  let outside = 0;
  for (const d of days) {
    const c = isObject(d) ? index.byId(d.contractId) : null;
    if (!c) missing += 1;
    else if (!(c.start <= d.date && d.date <= c.end)) outside += 1;
  }
  add(
    'link',
    missing + outside === 0,
    missing + outside ? diagText('missingLink', { missing, outside }) : diagText('allLinked'),
  );

  // 6. The computation against the sum of its rows.
  const all = computeDays(days);
  const summed = sumComputedRows(all.rows);
  add(
    'global',
    diagNearly(all.sum.hours, summed.hours, 0.001) &&
      diagNearly(all.sum.gross, summed.gross) &&
      diagNearly(all.sum.bvg, summed.bvg),
    diagText('globalDetail', { hours: h(all.sum.hours), gross: euro(all.sum.gross), bvg: euro(all.sum.bvg) }),
  );

  // 7. The selected month as computed and as the dashboard sums it in month mode.
  const month = dashboardSelectedMonth();
  const monthResult = computeDays(daysForMonth(days, month));
  const monthSum = monthResult.sum;
  const dash = sumComputedRows(monthResult.rows);
  add(
    'dashboard',
    diagNearly(monthSum.hours, dash.hours, 0.001) && diagNearly(monthSum.gross, dash.gross),
    diagText('dashboardDetail', { month: monthLabel(month), hours: num(dash.hours), gross: euro(dash.gross) }),
  );

  // 8. BVG settings.
  const badBvg = contracts.filter((c) => {
    const s = normalizedPaySettings(isObject(c) ? c : null);
    return !(s.bvgCoord >= 0 && s.bvgRate >= 0);
  }).length;
  add('bvg', badBvg === 0, badBvg ? diagText('badBvg', { n: badBvg }) : diagText('goodBvg'));

  // 9. Reference payroll against the rounded figures of a pay statement.
  const ref = diagnosticReferencePayroll();
  add(
    'payRef',
    diagNearly(ref.hours, 259, 0.001) &&
      diagNearly(ref.extra, 57, 0.001) &&
      diagNearly(ref.bonus, 436.9, 0.15) &&
      diagNearly(ref.gross, 9631.5, 0.3) &&
      diagNearly(ref.bvgBasis, 6060.6, 0.2) &&
      diagNearly(ref.bvg, 606.06, 0.2),
    diagText('payRefDetail', { gross: euro(ref.gross), bvg: euro(ref.bvg) }),
  );

  // 10. Weekly overtime.
  const week = diagnosticOvertimeWeek();
  add(
    'weekOT',
    diagNearly(week.hours, 50, 0.001) && diagNearly(week.extra, 5, 0.001),
    diagText('weekDetail', { extra: num(week.extra) }),
  );

  // 11. Overlaps, a warning only.
  const conflicts = all.rows.filter((r) => r.conflict).length;
  add(
    'overlap',
    conflicts === 0,
    conflicts ? diagText('conflicts', { n: conflicts }) : diagText('noConflicts'),
    'warn',
  );

  const errors = checks.filter((c) => !c.ok && c.level === 'error').length;
  const warns = checks.filter((c) => !c.ok && c.level === 'warn').length;
  const summary = errors
    ? diagText('summaryErr', { errors, warns: warns ? diagText('warnSuffix', { n: warns }) : '' })
    : diagText('summaryOk', { warns: warns ? diagText('warnSuffixOk', { n: warns }) : '' });
  return { checks, errors, warns, summary };
}
