// The world record table on the page: a "World records" view (#records) of a
// varstapunto-records server, each entry with a Watch button, and "Send to the world table"
// (#send-record) for the kept replay of the record lift. The server is the page's own origin
// when varstapunto-records serves the page, or the URL the page was built with
// (recordsServerAtBuild); where neither answers, none of this is shown.

(function () {
  'use strict';

  var words = {
    en: {
      show: 'World records',
      send: 'Send to the world table',
      title: 'World records',
      assistedTitle: 'Assisted lifts (presses faster or more even than a person presses)',
      close: 'Close',
      rank: 'Rank',
      weight: 'Weight',
      name: 'Name',
      date: 'Date',
      watch: 'Watch',
      none: 'No lifts yet.',
      sending: 'Sending…',
      sent: 'Rank %1 in the world table.',
      sentAssisted: 'Rank %1 among the assisted lifts.',
      refused: 'The world table refused the lift: %1',
      unreachable: 'The world table cannot be reached (%1).',
    },
    fi: {
      show: 'Maailmanennätykset',
      send: 'Lähetä maailmantaulukkoon',
      title: 'Maailmanennätykset',
      assistedTitle: 'Avustetut nostot (painallukset nopeampia tai tasaisempia kuin ihmisen)',
      close: 'Sulje',
      rank: 'Sija',
      weight: 'Paino',
      name: 'Nimi',
      date: 'Päivä',
      watch: 'Katso',
      none: 'Ei vielä nostoja.',
      sending: 'Lähetetään…',
      sent: 'Sija %1 maailmantaulukossa.',
      sentAssisted: 'Sija %1 avustetuissa nostoissa.',
      refused: 'Maailmantaulukko ei hyväksynyt nostoa: %1',
      unreachable: 'Maailmantaulukkoon ei saada yhteyttä (%1).',
    },
  }[pageWords.finnish ? 'fi' : 'en'];
  function word(name, detail) {
    return words[name].replace('%1', detail === undefined ? '' : String(detail));
  }

  // Where the record's own lift is kept, as the game names it.
  function keptReplay() {
    return UTF8ToString(Module._web_kept_lift_path());
  }
  var atBuild = typeof recordsServerAtBuild === 'string' ? recordsServerAtBuild : '';
  var base = atBuild ? atBuild.replace(/\/*$/, '/') : new URL('.', location.href).href;
  var available = false;
  var listed = 100;

  function api(path, options) {
    return fetch(base + 'api/' + path, options);
  }
  function make(tag, properties) {
    var made = document.createElement(tag);
    Object.keys(properties || {}).forEach(function (name) {
      made[name] = properties[name];
    });
    return made;
  }

  var style = make('style', {
    textContent:
      '#records { position: fixed; inset: 5% 5% auto 5%; max-height: 85%; overflow: auto;' +
      ' background: #111; color: #ccc; border: 1px solid #555; padding: 0.5em 1em;' +
      ' font: 14px sans-serif; z-index: 10; }' +
      '#records[hidden], #bar .records[hidden] { display: none; }' +
      '#records table { border-collapse: collapse; width: 100%; margin-bottom: 1em; }' +
      '#records td, #records th { padding: 0.15em 0.6em; text-align: left; }' +
      '#records tr.sent { background: #332; }' +
      '#send-result { flex: 1 1 auto; }',
  });
  document.head.appendChild(style);

  var bar = document.getElementById('bar');
  var show = make('button', {
    id: 'show-records',
    className: 'records',
    tabIndex: -1,
    hidden: true,
    textContent: word('show'),
  });
  var send = make('button', {
    id: 'send-record',
    className: 'records',
    tabIndex: -1,
    hidden: true,
    textContent: word('send'),
  });
  var result = make('span', { id: 'send-result', className: 'records', hidden: true });
  bar.appendChild(show);
  bar.appendChild(send);
  bar.appendChild(result);

  var view = make('section', { id: 'records', hidden: true });
  view.setAttribute('aria-label', word('title'));
  var close = make('button', { id: 'records-close', textContent: word('close') });
  var mainTable = make('table', { id: 'records-table' });
  var assistedTable = make('table', { id: 'records-assisted' });
  view.appendChild(close);
  view.appendChild(make('h2', { textContent: word('title') }));
  view.appendChild(mainTable);
  view.appendChild(make('h3', { textContent: word('assistedTitle') }));
  view.appendChild(assistedTable);
  document.body.appendChild(view);

  function watchEntry(id) {
    api('lifts/' + id)
      .then(function (answer) {
        if (!answer.ok) {
          throw new Error('status ' + answer.status);
        }
        return answer.arrayBuffer();
      })
      .then(
        function (buffer) {
          Module.replays.watch(new Uint8Array(buffer));
        },
        function (error) {
          Module.page.say(word('unreachable', error.message || error));
        }
      );
  }

  // One list into `table`; the entry `sentId` is marked.
  function fill(table, entries, sentId) {
    table.replaceChildren();
    if (entries.length === 0) {
      table.appendChild(make('caption', { textContent: word('none') }));
      return;
    }
    var head = make('tr');
    ['rank', 'weight', 'name', 'date', ''].forEach(function (name) {
      head.appendChild(make('th', { textContent: name ? word(name) : '' }));
    });
    table.appendChild(head);
    entries.forEach(function (entry) {
      var row = make('tr', { className: entry.id === sentId ? 'sent' : '' });
      row.dataset.id = entry.id;
      // The names come as their holders typed them: text, never markup.
      [String(entry.rank), entry.weight + ' kg', entry.name, entry.submitted.slice(0, 10)].forEach(
        function (text) {
          row.appendChild(make('td', { textContent: text }));
        }
      );
      var cell = make('td');
      var watch = make('button', { className: 'watch-entry', textContent: word('watch') });
      watch.addEventListener('click', function () {
        watchEntry(entry.id);
      });
      cell.appendChild(watch);
      row.appendChild(cell);
      table.appendChild(row);
    });
  }

  function list(query) {
    return api('records?limit=' + listed + query).then(function (answer) {
      if (!answer.ok) {
        throw new Error('status ' + answer.status);
      }
      return answer.json();
    });
  }

  function open(sentId) {
    return Promise.all([list(''), list('&assisted=true')]).then(
      function (lists) {
        fill(mainTable, lists[0], sentId);
        fill(assistedTable, lists[1], sentId);
        view.hidden = false;
      },
      function (error) {
        Module.page.say(word('unreachable', error.message || error));
      }
    );
  }

  function say(text) {
    result.textContent = text;
    result.hidden = false;
  }

  function sendRecordLift() {
    var text = FS.readFile(keptReplay(), { encoding: 'utf8' });
    say(word('sending'));
    api('lifts', { method: 'POST', headers: { 'Content-Type': 'text/plain' }, body: text })
      .then(function (answer) {
        return answer.json().then(function (body) {
          if (answer.ok) {
            say(word(body.assisted ? 'sentAssisted' : 'sent', body.rank));
            return open(body.id);
          }
          say(word('refused', body.error || 'status ' + answer.status));
        });
      })
      .catch(function (error) {
        say(word('unreachable', error.message || error));
      });
  }

  // The send button, once the table answers and a record lift is kept (after every save).
  function showSend() {
    var kept = false;
    try {
      kept = FS.analyzePath(keptReplay()).exists;
    } catch (error) {
      kept = false;
    }
    send.hidden = !available || !kept || Module.replays.watchingPage();
  }

  show.addEventListener('click', function () {
    if (view.hidden) {
      open(null);
    } else {
      view.hidden = true;
    }
  });
  close.addEventListener('click', function () {
    view.hidden = true;
  });
  send.addEventListener('click', sendRecordLift);

  // Whether there is a table to list, asked once the game shows its first picture.
  Module.page.afterFirstPicture(function () {
    api('records?limit=0').then(lookedForTheTable, function () {
      available = false;
      show.dataset.table = 'none';
    });
  });
  function lookedForTheTable(answer) {
    var type = answer.headers.get('Content-Type') || '';
    available = answer.ok && type.indexOf('application/json') === 0;
    show.hidden = !available;
    show.dataset.table = available ? 'found' : 'none';
    if (available && location.hash === '#records') {
      open(null);
    }
    if (typeof FS !== 'undefined' && Module.calledRun) {
      showSend();
    }
  }

  var persist = Module.page.persist;
  Module.page.persist = function () {
    persist();
    showSend();
  };
  var initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    showSend();
    if (initialized) {
      initialized();
    }
  };
})();
