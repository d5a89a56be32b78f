// @ts-check
// Salary view: period choice, cards, breakdown, pay-slip detail, allowances by contract.
import { data } from '../app/record.js';
import { salaryMonth, setSalaryMonth } from '../app/view-state.js';
import { salaryFigures, salaryExpenseBreakdown, computeSalary } from '../app/figures.js';
import { setPaymentChoice } from '../app/payment.js';
import { requestRender } from '../app/redraw.js';
import { appLang, euro, h, monthLabel, currentMonth, esc } from './format.js';
import { byId, setText, setHtml, setFieldValue } from './dom.js';
import { onLanguageChange } from './i18n.js';

/** @typedef {import('../app/figures.js').RenderFigures} RenderFigures */
/** @typedef {import('../payroll/types.js').Totals} Totals */
/** @typedef {'fr' | 'de' | 'it'} Lang */

/** The remark appended when the allowance table and the computation disagree. */
const EXPENSE_CHECK_TEXT = Object.freeze({
  fr: 'Vérifier les montants.',
  de: 'Beträge prüfen.',
  it: 'Verificare gli importi.',
});

/**
 * The text of the interface language, French for any other.
 * @template T
 * @param {Record<Lang, T>} texts
 * @returns {T}
 */
function pick(texts) {
  return texts[/** @type {Lang} */ (appLang)] ?? texts.fr;
}

/** Labels of the payable split, by language. */
export const PAYABLE_SPLIT_LABELS = Object.freeze({
  fr: {
    before: 'Net hors indemnités',
    expenses: '+ Paniers, déplacements et autres frais',
    summary: 'Indemnités incluses dans le net payable',
  },
  de: {
    before: 'Netto ohne Spesen',
    expenses: '+ Verpflegung, Fahrtkosten und weitere Spesen',
    summary: 'Spesen in der Auszahlung enthalten',
  },
  it: {
    before: 'Netto senza rimborsi',
    expenses: '+ Pasti, trasferte e altri rimborsi',
    summary: 'Rimborsi inclusi nel netto da pagare',
  },
});

/** Label of the allowance line under the cards. */
export const EXPENSE_SUMMARY_LABEL = Object.freeze({
  fr: 'Indemnités (hors salaire brut)',
  de: 'Spesen (separat vom Bruttolohn)',
  it: 'Rimborsi (separati dal lordo)',
});

/** Fixed texts of the per-contract allowance panel. */
export const EXTRAS_TEXTS = Object.freeze({
  fr: {
    title: 'Indemnités et frais par contrat',
    intro: 'Panier, déplacement et autres frais des journées enregistrées. Les cases décochées ne sont pas comptées.',
    meal: 'Paniers repas',
    travel: 'Déplacements',
    other: 'Autres indemnités',
    total: 'Total des indemnités',
    columns: ['Agence / période', 'Jours', 'Repas', 'Dépl.', 'Autres', 'Total'],
    empty: 'Aucune journée enregistrée pour ce mois.',
    caveat:
      'Les frais sont présentés séparément du salaire soumis aux cotisations selon les paramètres actuels. Vérifiez leur traitement réel sur la fiche de paie.',
  },
  de: {
    title: 'Spesen nach Vertrag',
    intro:
      'Verpflegung, Fahrtkosten und weitere Spesen aus erfassten Arbeitstagen. Abgewählte Leistungen werden nicht gezählt.',
    meal: 'Verpflegung',
    travel: 'Fahrtkosten',
    other: 'Weitere Spesen',
    total: 'Spesen gesamt',
    columns: ['Agentur / Zeitraum', 'Tage', 'Essen', 'Fahrt', 'Sonstige', 'Gesamt'],
    empty: 'Keine Arbeitstage für diesen Monat erfasst.',
    caveat:
      'Spesen werden nach den aktuellen Einstellungen getrennt vom beitragspflichtigen Lohn gezeigt. Prüfen Sie die Behandlung auf Ihrer Lohnabrechnung.',
  },
  it: {
    title: 'Indennità e rimborsi per contratto',
    intro:
      'Pasti, trasferte e altri rimborsi dei giorni registrati. Le voci deselezionate non vengono conteggiate.',
    meal: 'Pasti',
    travel: 'Trasferte',
    other: 'Altri rimborsi',
    total: 'Totale rimborsi',
    columns: ['Agenzia / periodo', 'Giorni', 'Pasti', 'Viaggi', 'Altri', 'Totale'],
    empty: 'Nessun giorno registrato nel mese.',
    caveat:
      'I rimborsi sono separati dalla retribuzione soggetta ai contributi secondo le impostazioni attuali. Verificare il trattamento in busta paga.',
  },
});

/** @param {unknown} n */
const minus = (n) => `- ${euro(n)}`;
/** @param {unknown} n */
const plus = (n) => `+ ${euro(n)}`;

/** The allowance line placed once right after the four cards. */
function ensureExpenseSummary() {
  let line = byId('expense-summary');
  if (line) return line;
  const cards = byId('salary-cards');
  if (!cards) return null;
  line = document.createElement('div');
  line.id = 'expense-summary';
  line.className = 'expense-summary';
  line.setAttribute('translate', 'no');
  line.innerHTML = '<span class="expense-summary-label"></span><strong class="amount expense-summary-value"></strong>';
  cards.after(line);
  return line;
}

/**
 * Writes the allowance line in the interface language.
 * @param {Pick<Totals, 'expenses'>} [totals] the salary period's totals
 */
export function refreshExpenseSummary(totals = computeSalary()) {
  const line = ensureExpenseSummary();
  if (!line) return;
  setText(line.querySelector('.expense-summary-label'), pick(EXPENSE_SUMMARY_LABEL));
  setText(line.querySelector('.expense-summary-value'), euro(totals.expenses));
}

/** @param {'holiday' | 'thirteenth'} field @param {string} value */
function setPayment(field, value) {
  setPaymentChoice(field, value);
  requestRender();
}

/** Wires the salary view's controls at start. */
export function initSalary() {
  setSalaryMonth(currentMonth());
  ensureExpenseSummary();
  onLanguageChange({ after: () => refreshExpenseSummary() });

  const month = /** @type {HTMLSelectElement | null} */ (byId('salary-month'));
  month?.addEventListener('change', () => {
    setSalaryMonth(month.value);
    requestRender();
  });
  byId('salary-current')?.addEventListener('click', () => {
    setSalaryMonth(currentMonth());
    requestRender();
  });
  byId('salary-all')?.addEventListener('click', () => {
    setSalaryMonth('');
    requestRender();
  });
  const holiday = /** @type {HTMLSelectElement | null} */ (byId('p-holiday'));
  holiday?.addEventListener('change', () => setPayment('holiday', holiday.value));
  const thirteenth = /** @type {HTMLSelectElement | null} */ (byId('p-13'));
  thirteenth?.addEventListener('change', () => setPayment('thirteenth', thirteenth.value));
}

/** Render step 3 (salary part). @param {RenderFigures} figures */
export function renderSalaryFigures(figures) {
  if (!byId('salary')) return;
  const T = figures.salary;
  const f = salaryFigures(T);
  setText('s-gross', euro(T.gross));
  setText('s-ded', euro(T.deductions));
  setText('s-net', euro(T.net));
  setText('s-payable', euro(T.payable));
  refreshExpenseSummary(T);

  setText('s-base', euro(T.base));
  setText('s-extra-hours', h(T.extra));
  setText('s-bonus', euro(T.bonus));
  setText('s-hol', euro(T.holiday));
  setText('s-public', euro(T.public));
  setText('s-13', euro(T.thirteenth));
  setText('tavorin-net-expenses-summary', plus(T.expenses));
  setText('s-big', euro(T.payable));

  setText('s-detail-hours', h(T.hours));
  setText('s-detail-basis', euro(T.basisWage));
  setText('s-detail-holiday', euro(T.holiday));
  setText('s-detail-public', euro(T.public));
  setText('s-detail-13', euro(T.thirteenth));
  setText('s-detail-ot', euro(T.bonus));
  setText('s-detail-gross', euro(T.gross));

  setText('s-detail-ahv', minus(T.ahv));
  setText('s-detail-alv', minus(T.alv));
  setText('s-detail-nbu', minus(T.nbu));
  setText('s-detail-ktg', minus(T.ktg));
  setText('s-detail-vollzug', minus(T.vollzug));
  setText('s-detail-bvg-basis', euro(T.bvgBasis));
  setText('s-detail-bvg', minus(T.bvg));
  setText('s-detail-deductions', minus(T.deductions));

  setText('s-detail-holiday-held', euro(f.holidayHeld));
  setText('s-detail-13-held', euro(f.thirteenthHeld));
  setText('s-detail-reserves', euro(f.totalHeld));

  setText('s-detail-net', euro(T.net));
  setText('tavorin-net-before', euro(f.netBeforeAllowances));
  setText('tavorin-net-expenses', plus(T.expenses));
  setText('s-detail-payable', euro(T.payable));
}

/** Render step 4 (salary part): allowances by contract. */
export function renderSalaryAllowances() {
  const body = byId('tavorin-extras-body');
  if (!body) return;
  const tx = pick(EXTRAS_TEXTS);
  setText('tavorin-extras-title', tx.title);
  setText('tavorin-extras-intro', tx.intro);
  setText('tavorin-extras-meal-label', tx.meal);
  setText('tavorin-extras-travel-label', tx.travel);
  setText('tavorin-extras-other-label', tx.other);
  setText('tavorin-extras-total-label', tx.total);
  setHtml(
    'tavorin-extras-head',
    tx.columns.map((c, i) => `<th${i > 0 ? ' class="right"' : ''}>${esc(c)}</th>`).join(''),
  );

  const b = salaryExpenseBreakdown();
  setText('tavorin-extras-meal', euro(b.meal));
  setText('tavorin-extras-travel', euro(b.travel));
  setText('tavorin-extras-other', euro(b.other));
  setText('tavorin-extras-total', euro(b.total));
  setHtml(
    body,
    b.groups.length
      ? b.groups
          .map(
            (g) =>
              `<tr><td><strong>${esc(g.contract.agency)}</strong>` +
              `<div class="small muted">${esc(g.contract.start)} — ${esc(g.contract.end)}</div></td>` +
              `<td class="right">${g.days}</td>` +
              `<td class="right amount">${esc(euro(g.meal))}</td>` +
              `<td class="right amount">${esc(euro(g.travel))}</td>` +
              `<td class="right amount">${esc(euro(g.other))}</td>` +
              `<td class="right amount"><strong>${esc(euro(g.total))}</strong></td></tr>`,
          )
          .join('')
      : `<tr><td colspan="6" class="muted">${esc(tx.empty)}</td></tr>`,
  );
  setText('tavorin-extras-caveat', b.consistent ? tx.caveat : `${tx.caveat} ⚠ ${pick(EXPENSE_CHECK_TEXT)}`);
}

/** Render step 9: the two payment choices, as the computation reads them. */
export function renderPaymentChoices() {
  const p = data.payment ?? {};
  setFieldValue('p-holiday', p.holiday === 'held' ? 'held' : 'paid');
  setFieldValue('p-13', p.thirteenth === 'held' ? 'held' : 'paid');
}

/** Render step 11: month choice and period line. */
export function renderSalaryPeriod() {
  setFieldValue('salary-month', salaryMonth);
  setText(
    'salary-period-label',
    salaryMonth ? `Calcul pour ${monthLabel(salaryMonth)}.` : 'Calcul cumulé de toutes les journées enregistrées.',
  );
}

/** Render step 16: the payable split labels by language. */
export function renderPayableSplitLabels() {
  const l = pick(PAYABLE_SPLIT_LABELS);
  setText('tavorin-net-before-label', l.before);
  setText('tavorin-net-expenses-label', l.expenses);
  setText('tavorin-net-expenses-summary-label', l.summary);
}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = { renderTavorinSalaryExtras: renderSalaryAllowances };
