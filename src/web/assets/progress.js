// The progress panel of a run: trials done of the total, the rate and the time left.

function formatCount(n) {
  return Math.round(n).toLocaleString('en-US');
}

function formatRate(rate, unit) {
  if (rate >= 1e6) return `${(rate / 1e6).toFixed(1)} million ${unit}/s`;
  return `${formatCount(rate)} ${unit}/s`;
}

function formatDuration(seconds) {
  if (seconds === null || seconds === undefined || !isFinite(seconds)) return 'estimating time left';
  const s = Math.max(0, Math.round(seconds));
  if (s < 60) return `${s} s left`;
  const m = Math.floor(s / 60);
  if (m < 60) return `${m} min ${String(s % 60).padStart(2, '0')} s left`;
  return `${Math.floor(m / 60)} h ${String(m % 60).padStart(2, '0')} min left`;
}

// Shows `progress` (the session's {done, total, rate, remaining, unit}) or, with null, hides the
// panel and makes its Cancel button ready for the next run.
export function showProgress(panel, progress) {
  const cancel = panel.querySelector('#cancel-run');
  if (!progress) {
    panel.hidden = true;
    cancel.disabled = false;
    return;
  }
  panel.hidden = false;
  const total = progress.total || 0;
  const unit = progress.unit || 'trials'; // exact mode counts deals
  const share = total > 0 ? Math.min(1, progress.done / total) : 0;
  panel.querySelector('.progress-fill').style.width = `${(share * 100).toFixed(1)}%`;
  panel.querySelector('.progress-track').setAttribute('aria-valuenow', (share * 100).toFixed(0));
  panel.querySelector('.progress-trials').textContent = total > 0
    ? `${formatCount(progress.done)} of ${formatCount(total)} ${unit}`
    : 'Reading the form';
  panel.querySelector('.progress-rate').textContent = progress.rate > 0
    ? `${formatRate(progress.rate, unit)}, ${formatDuration(progress.remaining)}`
    : '';
}
