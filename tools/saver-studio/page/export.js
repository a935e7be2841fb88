// "Export video": the studio writes the show as an MP4 (as saver-render --video does)
// on a thread of its own; the page follows its progress and then offers the file.

const button = document.getElementById('export-video');
const size = document.getElementById('video-size');
const length = document.getElementById('video-length');
const progress = document.getElementById('export-progress');
const status = document.getElementById('export-status');
const download = document.getElementById('export-download');
const refused = document.getElementById('export-problem');

const kPoll = 250;  // ms between two looks at the progress

// Until the length is chosen, it is the show once through, as the preview's time line
// finds it.
const timeline = document.getElementById('timeline');
let lengthChosen = false;
length.addEventListener('input', () => { lengthChosen = true; });
function lengthFromTimeline() {
  if (lengthChosen || !timeline?.dataset.line) return;
  const line = JSON.parse(timeline.dataset.line);
  if (line.complete && line.end > 0) length.value = String(Math.min(600, Math.ceil(line.end / 40) * 0.04).toFixed(2));
}
if (timeline) new MutationObserver(lengthFromTimeline).observe(timeline, { attributes: true, attributeFilter: ['data-line'] });

function show(state) {
  progress.max = Math.max(1, state.frames);
  progress.value = state.done;
  const problems = state.problems?.length ? ` The show reported: ${state.problems.join('; ')}` : '';
  if (state.state === 'running') {
    status.textContent = `Exporting the video: ${state.done} of ${state.frames} frames`;
  } else if (state.state === 'done') {
    status.textContent = `The video is ready: ${state.frames} frames.${problems}`;
  } else if (state.state === 'failed') {
    status.textContent = `The video was not exported: ${state.error}`;
  }
  download.hidden = state.state !== 'done';
}

async function follow() {
  let response;
  try {
    response = await fetch('/api/export');
  } catch {
    return;  // the studio has ended
  }
  if (!response.ok) return;
  const state = await response.json();
  show(state);
  if (state.state === 'running') setTimeout(follow, kPoll);
}

button.addEventListener('click', async () => {
  refused.textContent = '';
  const seconds = Number(length.value);
  if (!(seconds >= 0.04 && seconds <= 600)) {
    refused.textContent = 'Video length: from 0.04 to 600 seconds';
    return;
  }
  const query = new URLSearchParams({ size: size.value, length: String(Math.round(seconds * 1000)) });
  const response = await fetch(`/api/export?${query}`, { method: 'POST' });
  if (response.status === 202) {
    download.hidden = true;
    show(await response.json());
    setTimeout(follow, kPoll);
    return;
  }
  try {
    refused.textContent = (await response.json()).error;
  } catch {
    refused.textContent = `${response.status} ${response.statusText}`;
  }
});

// A page loaded again while an export runs goes on showing it.
follow();
