// `make bench`: times the payroll engine over 1, 5 and 10 years of daily
// entries (six contracts, pension preferences, reserve requests), in node and
// in the real page under headless Chromium. Prints medians and ratios; never
// fails on time.
//
//   node bench/run.mjs [--page build/web/index.html] [--years 1,5,10]
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { STORE, generateBenchData } from './fixtures.mjs';
import { launchBrowser, startServer } from '../tests/e2e/harness.mjs';
import { memoryStorage, useStorage, writeKey } from '../web/store/storage.js';
import { load } from '../web/store/store.js';
import * as figures from '../web/app/figures.js';
import { initPeriodState, setDashboardMonth, setSalaryMonth } from '../web/app/view-state.js';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 && args[i + 1] ? args[i + 1] : fallback;
};
const YEARS = option('years', '1,5,10').split(',').map(Number);
const PAGE = resolve(option('page', process.env.TAVORIN_PAGE || 'build/web/index.html'));
const SAMPLES = 31;

/**
 * Median (and best) time of one call in ms; each sample runs enough calls to
 * last at least 5 ms.
 */
function medianMs(fn, now = () => performance.now()) {
  // Warm up until the JIT has settled.
  for (const t0 = now(); now() - t0 < 300;) fn();
  let reps = 1;
  for (;;) {
    const t0 = now();
    for (let i = 0; i < reps; i++) fn();
    if (now() - t0 >= 5 || reps >= 1024) break;
    reps *= 2;
  }
  const samples = [];
  for (let s = 0; s < SAMPLES; s++) {
    const t0 = now();
    for (let i = 0; i < reps; i++) fn();
    samples.push((now() - t0) / reps);
  }
  samples.sort((a, b) => a - b);
  return { median: samples[samples.length >> 1], best: samples[0] };
}

const ms = (v) => (v === undefined ? '—' : v.toFixed(3));
const ratio = (a, b) => (a === undefined || b === undefined ? '—' : (a / b).toFixed(2));
const W = 22;

/** Medians in ms, the best sample in brackets (a busy machine spreads the samples). */
function table(title, rows, columns) {
  console.log(`\n${title} — median ms per call [best sample]`);
  console.log(
    ['years', 'days', ...columns.map((c) => c.label)].map((s, i) => String(s).padStart(i < 2 ? 8 : W)).join(''),
  );
  for (const r of rows) {
    const cells = columns.map((c) => `${ms(r[c.key]?.median)} [${ms(r[c.key]?.best)}]`);
    console.log([r.years, r.days, ...cells].map((s, i) => String(s).padStart(i < 2 ? 8 : W)).join(''));
  }
  const first = rows.find((r) => r.years === 1);
  const last = rows.find((r) => r.years === 10);
  if (first && last) {
    const cells = columns.map(
      (c) => `${ratio(last[c.key]?.median, first[c.key]?.median)} [${ratio(last[c.key]?.best, first[c.key]?.best)}]`,
    );
    console.log(['10y/1y', '', ...cells].map((s, i) => String(s).padStart(i < 2 ? 8 : W)).join(''));
  }
}

/** @param {Record<string, string>} storage */
function storageLastMonth(storage) {
  const days = JSON.parse(storage[STORE]).days;
  return days[days.length - 1].date.slice(0, 7);
}

function benchNode() {
  const rows = [];
  for (const years of YEARS) {
    const { storage } = generateBenchData(years);
    useStorage(memoryStorage());
    for (const [k, v] of Object.entries(storage)) writeKey(k, v);
    load();
    // The views show the last month of the data, as after a save from the grid.
    const lastMonth = storageLastMonth(storage);
    initPeriodState();
    setSalaryMonth(lastMonth);
    setDashboardMonth(lastMonth);
    const all = figures.compute();
    rows.push({
      years,
      days: all.rows.length,
      compute: medianMs(() => figures.compute()),
      // The engine's share of one render: every figure the views ask for, the
      // computation of all days made once and handed to those that need it.
      engine: medianMs(() => {
        const whole = figures.compute();
        const salary = figures.computeDays(figures.salaryDays());
        figures.computeDashboard();
        figures.reserveStats(whole);
        figures.reserveContractSummary(whole);
        figures.monthlyNetOfChartYear(whole);
        figures.salaryExpenseBreakdown(salary);
      }),
    });
  }
  table('node — payroll engine', rows, [
    { key: 'compute', label: 'compute()' },
    { key: 'engine', label: 'all figures' },
  ]);
}

async function benchChromium() {
  if (!existsSync(PAGE)) {
    console.log(`\nChromium: skipped, no page at ${PAGE} (build it first).`);
    return;
  }
  const server = await startServer(PAGE);
  const url = server.url;
  let browser;
  try {
    browser = await launchBrowser();
    const page = await browser.newPage();
    page.on('dialog', (d) => d.dismiss().catch(() => {}));
    const rows = [];
    for (const years of YEARS) {
      const { storage, record } = generateBenchData(years);
      await page.goto(url);
      await page.evaluate((entries) => {
        localStorage.clear();
        for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v);
      }, storage);
      await page.reload();
      await page.evaluate(
        (month) => {
          // The views show the last month of the data, as after a save from the grid.
          window.setSalaryMonth?.(month);
          window.setDashboardMonth?.(month);
        },
        record.days[record.days.length - 1].date.slice(0, 7),
      );
      const api = await page.evaluate(() => ({
        compute: typeof window.compute === 'function',
        render: typeof window.render === 'function',
      }));
      if (!api.render || !api.compute) {
        console.log(`\nChromium: skipped, the page does not expose ${api.compute ? 'render' : 'compute'}() yet.`);
        return;
      }
      const measured = await page.evaluate(
        ({ samples, expectedDays }) => {
          const median = (fn) => {
            for (const t0 = performance.now(); performance.now() - t0 < 300;) fn();
            let reps = 1;
            for (;;) {
              const t0 = performance.now();
              for (let i = 0; i < reps; i++) fn();
              if (performance.now() - t0 >= 5 || reps >= 1024) break;
              reps *= 2;
            }
            const list = [];
            for (let s = 0; s < samples; s++) {
              const t0 = performance.now();
              for (let i = 0; i < reps; i++) fn();
              list.push((performance.now() - t0) / reps);
            }
            list.sort((a, b) => a - b);
            return { median: list[list.length >> 1], best: list[0] };
          };
          const days = window.compute().rows.length;
          if (days !== expectedDays) return { error: `page computed ${days} days, expected ${expectedDays}` };
          try {
            return {
              days,
              compute: median(() => window.compute()),
              render: median(() => window.render()),
              // Style and layout of the rewritten views as well.
              renderLayout: median(() => {
                window.render();
                void document.body.offsetHeight;
              }),
            };
          } catch (err) {
            return { error: String(err?.stack || err) };
          }
        },
        { samples: SAMPLES, expectedDays: record.days.length },
      );
      if (measured.error) {
        console.log(`\nChromium: skipped at ${years} year(s): ${measured.error}`);
        return;
      }
      rows.push({ years, ...measured });
    }
    table('Chromium — the page', rows, [
      { key: 'compute', label: 'compute()' },
      { key: 'render', label: 'render()' },
      { key: 'renderLayout', label: 'render+layout' },
    ]);
  } catch (err) {
    console.log(`\nChromium: skipped, ${err?.message ?? err}`);
  } finally {
    await browser?.close().catch(() => {});
    await server.close();
  }
}

console.log(`Payroll benchmark: ${YEARS.join(', ')} year(s) of daily entries over 6 contracts.`);
benchNode();
await benchChromium();
