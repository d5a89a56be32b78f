import { test } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage, useStorage } from '../../web/store/storage.js';
import { setData, defaultData } from '../../web/store/store.js';
import { compute, withComputeScope, computeMonth, computeSalary, setSalaryMonth, reserveStats } from '../../web/payroll/index.js';

function record(hours) {
  const d = defaultData();
  d.contracts = [{ id: 'a', agency: 'A', start: '2026-01-01', end: '2026-12-31', rate: 35.5 }];
  d.days = [{ date: '2026-09-07', hours, contractId: 'a' }];
  return d;
}

test('a compute scope shares each period within it and nothing beyond it', () => {
  useStorage(memoryStorage());
  setData(record(8));
  assert.notEqual(compute(), compute(), 'outside a scope every call computes anew');
  withComputeScope(() => {
    const all = compute();
    assert.equal(compute(), all);
    assert.equal(computeMonth('2026-09'), computeMonth('2026-09'));
    assert.notEqual(computeMonth('2026-09'), computeMonth('2026-10'));
    setSalaryMonth('');
    assert.equal(computeSalary(), all.sum, 'the all-periods salary is the all-days computation');
    assert.equal(reserveStats().holidayEarned, all.sum.holiday);
    withComputeScope(() => assert.equal(compute(), all, 'a nested scope joins the outer one'));
  });
  const first = withComputeScope(() => compute().sum.hours);
  setData(record(10));
  assert.equal(first, 8);
  assert.equal(withComputeScope(() => compute().sum.hours), 10, 'the next scope sees the changed record');
});
