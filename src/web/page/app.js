'use strict';
// The console page: logs in, then asks the API once a second for the state and now and then
// for the lists. Every text from the server is shown as text, never as markup. The server sends
// a strict Content-Security-Policy, so nothing here is inline: no style attributes, no handlers
// in markup, no code from text.

const UNLIMITED = '不限制';
const PAGE_SIZE = 200;
const MESSAGES = ['playing-message', 'plan-message', 'holiday-message', 'upload-message'];
let csrf = sessionStorage.getItem('csrf') || '';
let editingPlan = null;    // the ID of the plan in the form, or null when adding
let editingHoliday = null;
let polling = null;
let tick = 0;

const $ = (id) => document.getElementById(id);

async function call(method, path, body, headers) {
  const options = { method, headers: Object.assign({}, headers || {}), credentials: 'same-origin' };
  if (method !== 'GET') options.headers['X-CSRF-Token'] = csrf;
  if (body instanceof FormData) options.body = body;
  else if (body !== undefined) {
    options.headers['Content-Type'] = 'application/json';
    options.body = JSON.stringify(body);
  }
  const response = await fetch(path, options);
  let data = null;
  try { data = await response.json(); } catch (e) { data = null; }
  if (response.status === 401 && path !== '/api/login') showLogin();
  return { status: response.status, data: data || {} };
}

function cell(row, text) {
  const td = document.createElement('td');
  td.textContent = text === undefined || text === null ? '' : String(text);
  row.appendChild(td);
  return td;
}

function button(parent, text, action, cls) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = text;
  if (cls) b.className = cls;
  b.addEventListener('click', action);
  parent.appendChild(b);
  return b;
}

function say(id, text, error) {
  const p = $(id);
  p.textContent = text || '';
  p.classList.toggle('error', !!error);
}

function failureText(r) { return r.data.error || ('错误 ' + r.status); }

// A new action or another row opened in a form: what an earlier action said no longer applies.
function clearMessages() { for (const id of MESSAGES) say(id, ''); }

// The latest action of each part of the page (its form and row commands, the playing list, the
// upload). An answer is shown only while its action is still its part's latest: one that comes
// after another row was opened, the form was cancelled or a new action began there would speak
// of what the page no longer shows.
const latestAction = { plan: 0, holiday: 0, playing: 0, upload: 0 };
function beginAction(part) {
  clearMessages();
  return ++latestAction[part];
}
function stillLatest(part, action) { return latestAction[part] === action; }

// A list the API answers a page at a time ({total, offset, limit, rows}). It keeps its offset, so
// a reload after a change shows the same page; only the answer to the latest request is shown.
class PagedList {
  constructor(name, path, show) {
    this.name = name;
    this.path = path;   // a function answering the path with its query, ending in '?' or '&'
    this.show = show;
    this.offset = 0;
    this.request = 0;
    $(name + '-previous').addEventListener('click', () => this.turn(-PAGE_SIZE));
    $(name + '-next').addEventListener('click', () => this.turn(PAGE_SIZE));
  }

  turn(step) {
    this.offset = Math.max(0, this.offset + step);
    this.load();
  }

  first() {
    this.offset = 0;
    this.load();
  }

  async load() {
    const request = ++this.request;
    const r = await call('GET', this.path() + 'offset=' + this.offset + '&limit=' + PAGE_SIZE);
    if (request !== this.request || r.status !== 200) return;
    const rows = Array.isArray(r.data.rows) ? r.data.rows : [];
    const total = Number(r.data.total) || 0;
    const offset = Number(r.data.offset) || 0;
    // Deleting the last rows of the last page leaves it empty: show the page before instead.
    const lastPage = total > 0 ? Math.floor((total - 1) / PAGE_SIZE) * PAGE_SIZE : 0;
    if (rows.length === 0 && offset > lastPage) {
      this.offset = lastPage;
      this.load();
      return;
    }
    this.offset = offset;
    this.show(rows);
    $(this.name + '-range').textContent = total === 0 ? '共 0 条'
      : '第 ' + (offset + 1) + '-' + (offset + rows.length) + ' 条，共 ' + total + ' 条';
    $(this.name + '-previous').disabled = offset === 0;
    $(this.name + '-next').disabled = offset + rows.length >= total;
  }
}

// Fields whose texts may be long (paths): they wrap inside their cell instead of widening the list.
const LONG_FIELDS = new Set(['MusicUrl', 'Name']);

// Each cell carries its column's heading, so that on a narrow screen, where a row shows as a card
// of its own and the heading line is hidden, every value still says what it is.
function fillTable(id, rows, fields, actions) {
  const table = $(id);
  const headings = [...table.tHead.rows[0].cells].map((th) => th.textContent);
  const body = table.tBodies[0];
  body.replaceChildren();
  for (const item of rows) {
    const row = body.insertRow();
    if (item.Status === '已禁用') row.className = 'disabled';
    fields.forEach((field, i) => {
      const td = cell(row, item[field]);
      td.dataset.label = headings[i] || '';
      if (LONG_FIELDS.has(field)) td.className = 'long';
    });
    if (actions) actions(Object.assign(cell(row, ''), { className: 'actions' }), item);
  }
}

// --- log in and out ---

function showLogin() {
  // Answers to the session that ended are not shown to the next one.
  for (const part of Object.keys(latestAction)) beginAction(part);
  if (polling) clearInterval(polling);
  polling = null;
  csrf = '';
  sessionStorage.removeItem('csrf');
  $('console-view').hidden = true;
  $('login-view').hidden = false;
  $('password').focus();
}

function showConsole() {
  $('login-view').hidden = true;
  $('console-view').hidden = false;
  refreshAll();
  if (!polling) polling = setInterval(() => { refreshState(); if (++tick % 5 === 0) refreshLists(); }, 1000);
}

$('login-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  const r = await call('POST', '/api/login', { password: $('password').value });
  $('password').value = '';
  if (r.status === 200) {
    csrf = r.data.csrf;
    sessionStorage.setItem('csrf', csrf);
    say('login-error', '');
    showConsole();
  } else if (r.status === 429) {
    say('login-error', '密码错误次数过多，请一分钟后再试。', true);
  } else {
    say('login-error', '密码错误。', true);
  }
});

$('logout-button').addEventListener('click', async () => {
  await call('POST', '/api/logout');
  showLogin();
});

// --- state: clock, next bell, timeline, playing list ---

async function refreshState() {
  const r = await call('GET', '/api/state');
  if (r.status !== 200) return;
  const s = r.data;
  $('now').textContent = s.now;
  if (s.next) {
    $('next-name').textContent = s.next.name;
    $('next-when').textContent = s.next.type + '  ' + s.next.time;
    $('next-countdown').textContent = s.next.countdown;
  } else {
    $('next-name').textContent = '无';
    $('next-when').textContent = '';
    $('next-countdown').textContent = '';
  }
  $('holiday-notice').textContent = s.holiday ? '今天是节假日' : '';
  // Without an answer from the scheduler nothing is known to be playing.
  const schedulerAnswers = s.scheduler !== false;
  $('scheduler-warning').hidden = schedulerAnswers;
  // Today's rung bells as a count; only the coming ones are listed, the first of them is next.
  $('timeline-rung').textContent = '今日已响 ' + (Number(s.todayRung) || 0) + ' 次';
  const timeline = $('timeline');
  timeline.replaceChildren();
  for (const bell of s.today || []) {
    const li = document.createElement('li');
    li.textContent = bell.time.slice(11) + '  ' + bell.name + '（' + bell.type + '）';
    if (!timeline.firstChild) li.className = 'next';
    timeline.appendChild(li);
  }
  const playing = schedulerAnswers ? s.playing || [] : [];
  fillTable('playing', playing, ['PlanType', 'Status', 'Name', 'BeginTime', 'EndTime', 'MusicUrl'], (td, row) => {
    button(td, '停止所选计划', async () => {
      const action = beginAction('playing');
      // The row's plan goes along: the server stops the row only while it still plays that plan.
      const r = await call('POST', '/api/playing/' + row.ROW + '/stop', { type: row.PlanType, id: row.ID });
      if (r.status !== 200 && stillLatest('playing', action)) say('playing-message', failureText(r), true);
      refreshState();
    }, 'stop');
  });
}

// --- plans ---

function selectedType() { return $('plan-type').value; }

function showPlayDateFields() {
  const type = selectedType();
  for (const el of document.querySelectorAll('#plan-form [data-for]')) {
    const wanted = el.dataset.for;
    el.hidden = !(wanted === type || (wanted === 'repeating' && type !== '一次性定时播放'));
  }
}
$('plan-type').addEventListener('change', showPlayDateFields);

function playDateText() {
  const type = selectedType();
  if (type === '一次性定时播放') return $('plan-date').value.trim();
  if (type === '每天定时播放') return '每天';
  if (type === '每周定时播放') {
    const days = [...document.querySelectorAll('input[name=weekday]:checked')].map((c) => c.value);
    return '周' + days.join('、');
  }
  const days = $('plan-monthdays').value.split(/[、,，\s]+/).filter((d) => d !== '');
  return '每月 ' + days.join('、') + ' 号';
}

// A time input leaves out the seconds when they are zero ("16:00"); the API reads that as 16:00:00.
function timeText(id) {
  return $(id).value.trim();
}

function planFromForm() {
  const repeating = selectedType() !== '一次性定时播放';
  const limitBegin = $('plan-limit-begin').value.trim();
  const limitEnd = $('plan-limit-end').value.trim();
  return {
    PlanType: selectedType(),
    Name: $('plan-name').value,
    PlayDate: playDateText(),
    BeginTime: timeText('plan-begin'),
    EndTime: timeText('plan-end'),
    MusicUrl: $('plan-music').value,
    LimitBeginDate: repeating && limitBegin ? limitBegin : UNLIMITED,
    LimitEndDate: repeating && limitEnd ? limitEnd : UNLIMITED,
  };
}

function resetPlanForm() {
  editingPlan = null;
  $('plan-form').reset();
  $('plan-type').disabled = false;
  $('plan-form-title').textContent = '添加计划';
  $('plan-save').textContent = '添加';
  showPlayDateFields();
}

function editPlan(plan) {
  beginAction('plan');
  resetPlanForm();
  editingPlan = plan.ID;
  $('plan-type').value = plan.PlanType;
  $('plan-type').disabled = true;
  $('plan-name').value = plan.Name;
  if (plan.PlanType === '一次性定时播放') $('plan-date').value = plan.PlayDate;
  if (plan.PlanType === '每周定时播放') {
    for (const c of document.querySelectorAll('input[name=weekday]')) c.checked = plan.PlayDate.includes(c.value);
  }
  if (plan.PlanType === '每月定时播放') $('plan-monthdays').value = plan.PlayDate.replace('每月', '').replace('号', '').trim();
  $('plan-begin').value = plan.BeginTime;
  $('plan-end').value = plan.EndTime;
  $('plan-music').value = plan.MusicUrl;
  $('plan-limit-begin').value = plan.LimitBeginDate === UNLIMITED ? '' : plan.LimitBeginDate;
  $('plan-limit-end').value = plan.LimitEndDate === UNLIMITED ? '' : plan.LimitEndDate;
  $('plan-form-title').textContent = '修改: ' + plan.PlanType;
  $('plan-save').textContent = '修改';
  showPlayDateFields();
}

async function savePlan(confirmed) {
  const action = beginAction('plan');
  const plan = planFromForm();
  if (confirmed) plan.confirm = true;
  const r = editingPlan === null ? await call('POST', '/api/plans', plan)
                                 : await call('PUT', '/api/plans/' + editingPlan, plan);
  if (!stillLatest('plan', action)) {
    // The form holds another row or new input by now; only the lists learn of a change.
    if (r.status === 200) refreshLists();
    return;
  }
  if (r.status === 409 && r.data.warning) {
    if (window.confirm(r.data.warning.replace(/\r/g, '\n'))) return savePlan(true);
    return;
  }
  if (r.status === 200) {
    say('plan-message', r.data.message);
    resetPlanForm();
    refreshLists();
  } else {
    say('plan-message', failureText(r), true);
  }
}

$('plan-form').addEventListener('submit', (event) => { event.preventDefault(); savePlan(false); });
$('plan-cancel').addEventListener('click', () => { beginAction('plan'); resetPlanForm(); });

async function planCommand(method, path, question) {
  if (question && !window.confirm(question)) return;
  const action = beginAction('plan');
  const r = await call(method, path);
  if (r.status !== 200 && stillLatest('plan', action)) say('plan-message', failureText(r), true);
  refreshLists();
}

// --- holidays ---

function resetHolidayForm() {
  editingHoliday = null;
  $('holiday-form').reset();
  $('holiday-form-title').textContent = '添加: 排除节假日';
  $('holiday-save').textContent = '添加';
}

$('holiday-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  const action = beginAction('holiday');
  const holiday = { Name: $('holiday-name').value, BeginDate: $('holiday-begin').value.trim(), EndDate: $('holiday-end').value.trim() };
  const r = editingHoliday === null ? await call('POST', '/api/holidays', holiday)
                                    : await call('PUT', '/api/holidays/' + editingHoliday, holiday);
  if (!stillLatest('holiday', action)) {
    if (r.status === 200) refreshLists();
    return;
  }
  if (r.status === 200) {
    say('holiday-message', r.data.message);
    resetHolidayForm();
    refreshLists();
  } else {
    say('holiday-message', failureText(r), true);
  }
});
$('holiday-cancel').addEventListener('click', () => { beginAction('holiday'); resetHolidayForm(); });

async function holidayCommand(method, path, question) {
  if (question && !window.confirm(question)) return;
  const action = beginAction('holiday');
  const r = await call(method, path);
  if (r.status !== 200 && stillLatest('holiday', action)) say('holiday-message', failureText(r), true);
  refreshLists();
}

// --- lists ---

const planList = new PagedList('plans', () => '/api/plans?', (rows) => {
  fillTable('plans', rows, ['ID', 'PlanType', 'Status', 'Name', 'PlayDate', 'BeginTime', 'EndTime', 'MusicUrl', 'LimitBeginDate', 'LimitEndDate'], (td, plan) => {
    const path = '/api/plans/' + plan.ID;
    button(td, '修改', () => editPlan(plan));
    if (plan.Status === '已启用') button(td, '禁用', () => planCommand('POST', path + '/disable'));
    else button(td, '启用', () => planCommand('POST', path + '/enable'));
    button(td, '删除', () => planCommand('DELETE', path, '确定删除计划“' + plan.Name + '”吗？'));
  });
});

const logList = new PagedList('log', () => '/api/log?' + ($('log-all').checked ? 'all=1&' : ''), (rows) => {
  fillTable('log', rows, ['CreateTime', 'PlanType', 'Status', 'Name', 'PlayDate', 'BeginTime', 'EndTime', 'MusicUrl']);
});

async function refreshLists() {
  planList.load();
  logList.load();
  const [holidays, music] = await Promise.all([call('GET', '/api/holidays'), call('GET', '/api/music')]);
  if (holidays.status === 200) {
    fillTable('holidays', holidays.data, ['ID', 'Status', 'Name', 'BeginDate', 'EndDate'], (td, holiday) => {
      const path = '/api/holidays/' + holiday.ID;
      button(td, '修改', () => {
        beginAction('holiday');
        editingHoliday = holiday.ID;
        $('holiday-name').value = holiday.Name;
        $('holiday-begin').value = holiday.BeginDate;
        $('holiday-end').value = holiday.EndDate;
        $('holiday-form-title').textContent = '修改: 排除节假日';
        $('holiday-save').textContent = '修改';
      });
      if (holiday.Status === '已启用') button(td, '禁用', () => holidayCommand('POST', path + '/disable'));
      else button(td, '启用', () => holidayCommand('POST', path + '/enable'));
      button(td, '删除', () => holidayCommand('DELETE', path, '确定删除节假日“' + holiday.Name + '”吗？'));
    });
  }
  if (music.status === 200) {
    $('music-folder').textContent = '文件夹: ' + music.data.folder;
    const list = $('music');
    const options = $('music-files');
    list.replaceChildren();
    options.replaceChildren();
    for (const file of music.data.files) {
      const li = document.createElement('li');
      li.textContent = file.name + '  (' + Math.round(file.size / 1024) + ' KB)';
      button(li, '用于计划', () => { $('plan-music').value = file.path; });
      list.appendChild(li);
      const option = document.createElement('option');
      option.value = file.path;
      options.appendChild(option);
    }
  }
}
$('log-all').addEventListener('change', () => logList.first());

// --- upload ---

async function upload(replace) {
  const file = $('upload-file').files[0];
  if (!file) return;
  const action = beginAction('upload');
  if (file.size > 50 * 1024 * 1024) { say('upload-message', '文件超过 50 MB', true); return; }
  const form = new FormData();
  form.append('file', file, file.name);
  say('upload-message', '正在上传…');
  const r = await call('POST', '/api/music' + (replace ? '?replace=1' : ''), form);
  if (!stillLatest('upload', action)) {
    if (r.status === 200) refreshLists();
    return;
  }
  if (r.status === 409 && r.data.exists) {
    if (window.confirm(r.data.error + '\n替换它吗？')) return upload(true);
    say('upload-message', '');
    return;
  }
  if (r.status === 200) {
    say('upload-message', '已上传: ' + r.data.name);
    $('upload-form').reset();
    refreshLists();
  } else {
    say('upload-message', failureText(r), true);
  }
}
$('upload-form').addEventListener('submit', (event) => { event.preventDefault(); upload(false); });

function refreshAll() { refreshState(); refreshLists(); }

resetPlanForm();
resetHolidayForm();
// A session may still be open from before a reload.
call('GET', '/api/state').then((r) => { if (r.status === 200 && csrf) showConsole(); else showLogin(); });
