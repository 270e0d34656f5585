// The simulated phone in a page: the screen and the log arrive as server-sent events; keys,
// programs, the phone's state and typed commands go out as runner commands (one table, the
// runner's); files move through the drives' own requests.
'use strict';

const $ = (id) => document.getElementById(id);

// --- commands, one after the other, in the order given -----------------------------------------

let queue = Promise.resolve();

function command(line) {
  const sent = queue.then(async () => {
    try {
      const reply = await fetch('/api/command', { method: 'POST', body: line });
      const body = await reply.json();
      return { ok: reply.ok, output: body.output || '', error: body.error || '' };
    } catch (e) {
      return { ok: false, output: '', error: 'the phone does not answer: is the runner still serving it?' };
    }
  });
  queue = sent;
  return sent;
}

function quote(text) {
  return '"' + text + '"';
}

// --- keys: buttons and the computer's keyboard ------------------------------------------------

// The computer's keys and the phone's key codes (the legend on the page lists them).
const keyboard = {
  ArrowUp: 59, ArrowDown: 60, ArrowLeft: 61, ArrowRight: 62, Enter: 26,
  F1: 1, F2: 4, F3: 11, Escape: 12,
  PageUp: 13, PageDown: 14, Home: 20, End: 21, F4: 99, F6: 17, F7: 39,
  '*': 42, '#': 35,
};
for (let d = 0; d <= 9; d++) keyboard[String(d)] = 48 + d;

function buttonOf(code) {
  return document.querySelector(`.key[data-key="${code}"]`);
}

function press(code) {
  const button = buttonOf(code);
  if (button) button.classList.add('down');
  return command(`press ${code}`).then(reportKeyError);
}

function release(code) {
  const button = buttonOf(code);
  if (button) button.classList.remove('down');
  return command(`release ${code}`).then(reportKeyError);
}

function reportKeyError(reply) {
  if (!reply.ok) showCommand(null, reply);
}

function setUpKeys() {
  for (const button of document.querySelectorAll('.key')) {
    const code = Number(button.dataset.key);
    let held = false;
    const up = () => {
      if (!held) return;
      held = false;
      release(code);
    };
    button.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      button.setPointerCapture(e.pointerId);
      held = true;
      press(code);
    });
    button.addEventListener('pointerup', up);
    button.addEventListener('pointercancel', up);
    button.addEventListener('lostpointercapture', up);
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  const typing = (target) => target.closest('input, textarea, select');
  const down = new Set();
  document.addEventListener('keydown', (e) => {
    const code = keyboard[e.key];
    if (code === undefined || typing(e.target) || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    if (e.repeat || down.has(e.key)) return; // the phone repeats a held key itself
    down.add(e.key);
    press(code);
  });
  document.addEventListener('keyup', (e) => {
    if (!down.delete(e.key)) return;
    e.preventDefault();
    release(keyboard[e.key]);
  });
  // Keys held while the page loses the focus would never come up.
  window.addEventListener('blur', () => {
    for (const key of down) release(keyboard[key]);
    down.clear();
  });
}

// --- the screen and the log ----------------------------------------------------------------------

let scale = 3;

function drawScreen(data) {
  const [width, height, version, pixels] = data.split(' ');
  const canvas = $('screen');
  const w = Number(width), h = Number(height);
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  canvas.style.width = `${w * scale}px`;
  canvas.style.height = `${h * scale}px`;
  const bytes = atob(pixels);
  const image = new ImageData(w, h);
  const rgba = image.data;
  for (let i = 0, o = 0; i < bytes.length; i += 2, o += 4) {
    const p = bytes.charCodeAt(i) | (bytes.charCodeAt(i + 1) << 8);
    // As the phone's screenshots widen RGB565 to 8 bits a channel.
    rgba[o] = Math.floor(((p >> 11) & 31) * 255 / 31);
    rgba[o + 1] = Math.floor(((p >> 5) & 63) * 255 / 63);
    rgba[o + 2] = Math.floor((p & 31) * 255 / 31);
    rgba[o + 3] = 255;
  }
  canvas.getContext('2d').putImageData(image, 0, 0);
  canvas.dataset.version = version;
}

const logKinds = { FAULT: 'log-fault', LEAK: 'log-leak', MSG: 'log-msg', START: 'log-life', END: 'log-life', KEY: 'log-key' };
const logLimit = 5000;

function addLogLine(text) {
  const log = $('log');
  const atBottom = log.scrollTop + log.clientHeight >= log.scrollHeight - 4;
  const line = document.createElement('div');
  const word = text.split(' ', 1)[0];
  line.className = logKinds[word] || '';
  // A message box's text as the screen shows it: "MSG <mode> <text>".
  line.textContent = word === 'MSG' ? 'message box: ' + text.split(' ').slice(2).join(' ') : text;
  log.appendChild(line);
  while (log.childElementCount > logLimit) log.firstElementChild.remove();
  if (atBottom) log.scrollTop = log.scrollHeight;
  if (word === 'FAULT') {
    $('fault-text').textContent = text;
    $('fault').hidden = false;
  }
}

function listen() {
  const events = new EventSource('/api/events');
  events.addEventListener('screen', (e) => drawScreen(e.data));
  events.addEventListener('log', (e) => addLogLine(e.data));
}

// --- programs, state, commands ----------------------------------------------------------------

function showCommand(line, reply) {
  const out = $('command-output');
  const text = (line === null ? '' : `> ${line}\n`) + (reply.ok ? reply.output : `error: ${reply.error}\n`);
  out.textContent += text;
  out.scrollTop = out.scrollHeight;
}

function setUpLauncher(programs) {
  const select = $('program');
  for (const name of programs) select.add(new Option(name, name));
  $('launcher').addEventListener('submit', async (e) => {
    e.preventDefault();
    const file = $('start-file').value.trim();
    if (file.includes('"')) {
      showCommand(null, { ok: false, error: 'a phone path has no " in it' });
      return;
    }
    const line = `start ${select.value}` + (file ? ' ' + quote(file) : '');
    showCommand(line, await command(line));
  });
}

// One row per name of the phone's `set` table: buttons for a choice of words, a field otherwise.
function setUpState(names) {
  const body = $('state').tBodies[0];
  const status = $('state-status');
  const apply = async (name, values) => {
    const reply = await command(`set ${name} ${values}`);
    status.textContent = reply.ok ? `set ${name} ${values}` : reply.error;
    status.classList.toggle('error', !reply.ok);
  };
  for (const s of names) {
    const row = body.insertRow();
    const label = row.insertCell();
    label.textContent = s.name;
    const controls = row.insertCell();
    if (/^[a-z]+(\|[a-z]+)+$/.test(s.values)) {
      for (const value of s.values.split('|')) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = value;
        button.dataset.set = `${s.name} ${value}`;
        button.addEventListener('click', () => apply(s.name, value));
        controls.appendChild(button);
      }
    } else {
      const form = document.createElement('form');
      const input = document.createElement('input');
      input.placeholder = s.values;
      input.setAttribute('aria-label', s.name);
      const button = document.createElement('button');
      button.textContent = 'Set';
      form.append(input, button);
      form.addEventListener('submit', (e) => {
        e.preventDefault();
        apply(s.name, input.value.trim());
      });
      controls.appendChild(form);
    }
    const what = row.insertCell();
    what.className = 'what';
    what.textContent = s.what;
  }
}

function setUpCommands(usages) {
  const list = $('command-list');
  for (const usage of usages) list.appendChild(new Option(usage.split(' ', 1)[0]));
  $('command-form').addEventListener('submit', async (e) => {
    e.preventDefault();
    const line = $('command').value.trim();
    if (!line) return;
    showCommand(line, await command(line));
    $('command').value = '';
  });
}

// --- the drives ----------------------------------------------------------------------------------

let folder = '4:\\';

function joinPath(parent, name) {
  return parent.endsWith('\\') ? parent + name : parent + '\\' + name;
}

function parentOf(path) {
  const cut = path.lastIndexOf('\\');
  return cut <= 2 ? path.slice(0, 2) + '\\' : path.slice(0, cut);
}

function driveStatus(text, error) {
  $('drive-status').textContent = text;
  $('drive-status').classList.toggle('error', !!error);
}

async function showFolder(path) {
  const reply = await fetch('/api/folder?path=' + encodeURIComponent(path));
  const body = await reply.json();
  if (!reply.ok) {
    driveStatus(body.error, true);
    return;
  }
  folder = body.path;
  $('folder-path').textContent = folder;
  const rows = $('folder').tBodies[0];
  rows.replaceChildren();
  for (const entry of body.entries) {
    const row = rows.insertRow();
    const path = joinPath(folder, entry.name);
    row.dataset.path = path;
    const name = row.insertCell();
    name.textContent = entry.name;
    name.className = 'name' + (entry.folder ? ' folder-name' : '');
    const size = row.insertCell();
    size.className = 'size';
    size.textContent = entry.folder ? '' : `${entry.size} bytes`;
    const actions = row.insertCell();
    if (entry.folder) {
      name.addEventListener('click', () => showFolder(path));
      continue;
    }
    name.addEventListener('click', () => {
      for (const r of rows.rows) r.classList.toggle('chosen', r === row);
      $('start-file').value = path;
      driveStatus(`${path}: chosen as the file to start a program on`);
    });
    const download = document.createElement('a');
    download.href = '/api/file?path=' + encodeURIComponent(path);
    download.download = entry.name;
    download.textContent = 'download';
    actions.appendChild(download);
  }
}

function setUpDrives(drives) {
  for (const drive of drives) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = drive.slice(0, 2);
    button.addEventListener('click', () => showFolder(drive));
    $('drive-roots').appendChild(button);
  }
  $('folder-up').addEventListener('click', () => showFolder(parentOf(folder)));
  $('folder-refresh').addEventListener('click', () => showFolder(folder));
  $('upload').addEventListener('click', async () => {
    const file = $('upload-file').files[0];
    if (!file) {
      driveStatus('choose a file first', true);
      return;
    }
    const query = `folder=${encodeURIComponent(folder)}&name=${encodeURIComponent(file.name)}`;
    const reply = await fetch('/api/upload?' + query, { method: 'POST', body: file });
    const body = await reply.json().catch(() => ({ error: `refused (${reply.status})` }));
    // The listing first, so that what the status names is in it.
    await showFolder(folder);
    driveStatus(reply.ok ? `sent: ${body.path}` : body.error, !reply.ok);
  });
  showFolder(drives.includes('4:\\') ? '4:\\' : drives[0]);
}

// --- the screenshot ----------------------------------------------------------------------------

function setUpScreenshot() {
  $('screenshot').addEventListener('click', async () => {
    const reply = await fetch('/api/screen.png');
    const url = URL.createObjectURL(await reply.blob());
    const a = document.createElement('a');
    a.href = url;
    a.download = 'phone-screen.png';
    a.click();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  });
}

async function start() {
  const phone = await (await fetch('/api/phone')).json();
  scale = phone.scale;
  const canvas = $('screen');
  canvas.width = phone.width;
  canvas.height = phone.height;
  canvas.style.width = `${phone.width * scale}px`;
  canvas.style.height = `${phone.height * scale}px`;
  setUpKeys();
  setUpLauncher(phone.programs);
  setUpState(phone.sets);
  setUpCommands(phone.commands);
  setUpDrives(phone.drives);
  setUpScreenshot();
  $('fault-close').addEventListener('click', () => { $('fault').hidden = true; });
  listen();
  document.body.dataset.ready = 'yes';
}

start();
