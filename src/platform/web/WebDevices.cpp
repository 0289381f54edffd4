#include "platform/web/WebDevices.h"

#include <emscripten.h>

#include <algorithm>
#include <optional>

#include "platform/device/AudioClip.h"

namespace tp {

// clang-format off
EM_JS(void, tp_web_sync, (), {
  const s = Module.tidepathStorage || (Module.tidepathStorage = {busy: false, again: false, writes: 0, waiters: []});
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  const upTo = Module.tidepathJournal ? Module.tidepathJournal.seq : 0;
  FS.syncfs(false, function(err) {
    s.busy = false;
    if (err) console.warn('tidepath: saving to the browser storage failed: ' + err);
    else { s.writes++; if (Module.tidepathJournal) Module.tidepathJournal.settled(upTo); }
    if (s.again) { s.again = false; _tp_web_sync_again(); return; }
    const w = s.waiters; s.waiters = [];
    w.forEach(function(f) { f(); });
  });
});

// IndexedDB takes its time (the page may be closed before a write reaches it); localStorage
// keeps a copy of each progress file at once, until IndexedDB has it. The page puts such
// copies back before the game reads its files (index.html).
EM_JS(void, tp_journal_put, (const char* name, const char* bytes, int length), {
  const j = Module.tidepathJournal; if (!j) return;
  const b = HEAPU8.subarray(bytes, bytes + length);
  let bin = '';
  for (let i = 0; i < b.length; i += 8192) bin += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
  j.put(UTF8ToString(name), btoa(bin));
});
EM_JS(void, tp_journal_drop, (const char* name), {
  if (Module.tidepathJournal) Module.tidepathJournal.drop(UTF8ToString(name));
});

EM_JS(void, tp_audio_create, (int player), {
  const a = Module.tidepathAudio || (Module.tidepathAudio = {clips: {}, players: {}, ctx: null, waiting: null});
  a.players[player] = {volume: 1, enabled: true, sources: [], gain: null};
  if (a.start) return;
  a.start = function(player, clipId, loop, volume, oneShot) {
    const p = a.players[player], clip = a.clips[clipId];
    if (!p || !clip || !a.ctx) return;
    if (a.ctx.state !== 'running') {
      // No gesture yet: the browser keeps it silent. A track (music) waits for the sound to
      // start, as the latest one of its player; a short sound of now is dropped.
      if (!oneShot) {
        a.held = (a.held || []).filter(function(e) { return e.player !== player; });
        a.held.push({player: player, clipId: clipId, loop: loop, volume: volume, oneShot: oneShot});
      }
      return;
    }
    if (!clip.pending) {
      const bytes = clip.bytes; clip.bytes = null;
      clip.pending = a.ctx.decodeAudioData(bytes).then(function(b) { clip.buffer = b; }, function() {});
    }
    const play = function() {
      if (!clip.buffer || a.players[player] !== p) return;
      if (!p.gain) { p.gain = a.ctx.createGain(); p.gain.connect(a.ctx.destination); }
      p.gain.gain.value = p.enabled ? p.volume : 0;
      if (!oneShot) { p.sources.forEach(function(s) { try { s.stop(); } catch (e) {} }); p.sources = []; }
      const src = a.ctx.createBufferSource();
      src.buffer = clip.buffer; src.loop = !!loop;
      const g = a.ctx.createGain(); g.gain.value = volume;
      src.connect(g); g.connect(p.gain);
      src.onended = function() { const i = p.sources.indexOf(src); if (i >= 0) p.sources.splice(i, 1); };
      p.sources.push(src);
      src.start();
    };
    if (clip.buffer) play(); else clip.pending.then(play);
  };
  // Opening the sound output takes the page's thread for tens of milliseconds, so it opens
  // after the first frame is drawn (or at the first touch, see index.html); what is asked
  // to play before then plays at that moment.
  a.open = function() {
    const C = window.AudioContext || window.webkitAudioContext;
    if (!a.ctx && C) {
      a.ctx = new C();
      a.ctx.addEventListener('statechange', function() {
        if (a.ctx.state !== 'running' || !a.held) return;
        const h = a.held; a.held = null;
        h.forEach(function(e) { a.start(e.player, e.clipId, e.loop, e.volume, e.oneShot); });
      });
    }
    const w = a.waiting || []; a.waiting = null;
    w.forEach(function(e) { a.start(e.player, e.clipId, e.loop, e.volume, e.oneShot); });
  };
});
EM_JS(void, tp_audio_destroy, (int player), {
  const a = Module.tidepathAudio; if (!a || !a.players[player]) return;
  a.players[player].sources.forEach(function(s) { try { s.stop(); } catch (e) {} });
  delete a.players[player];
  if (a.held) a.held = a.held.filter(function(e) { return e.player !== player; });
  if (a.waiting) a.waiting = a.waiting.filter(function(e) { return e.player !== player; });
});
EM_JS(void, tp_audio_set, (int player, int enabled, float volume), {
  const a = Module.tidepathAudio; const p = a && a.players[player]; if (!p) return;
  if (enabled >= 0) p.enabled = !!enabled;
  if (volume >= 0) p.volume = volume;
  if (p.gain) p.gain.gain.value = p.enabled ? p.volume : 0;
});
EM_JS(void, tp_audio_stop, (int player), {
  const a = Module.tidepathAudio; const p = a && a.players[player]; if (!p) return;
  p.sources.forEach(function(s) { try { s.stop(); } catch (e) {} });
  p.sources = [];
  if (a.held) a.held = a.held.filter(function(e) { return e.player !== player; });
  if (a.waiting) a.waiting = a.waiting.filter(function(e) { return e.player !== player; });
});
EM_JS(void, tp_audio_play, (int player, double clipId, const char* bytes, int length, int loop, float volume, int oneShot), {
  const a = Module.tidepathAudio; const p = a && a.players[player]; if (!p) return;
  if (!a.clips[clipId]) a.clips[clipId] = {bytes: HEAPU8.slice(bytes, bytes + length).buffer, buffer: null, pending: null};
  if (a.ctx) { a.start(player, clipId, loop, volume, oneShot); return; }
  if (!(window.AudioContext || window.webkitAudioContext)) return;
  if (!a.waiting) {
    a.waiting = [];
    requestAnimationFrame(function() { setTimeout(a.open, 0); });
  }
  // A new track replaces what the player was about to play, as it replaces what it plays.
  if (!oneShot) a.waiting = a.waiting.filter(function(e) { return e.player !== player || e.oneShot; });
  a.waiting.push({player: player, clipId: clipId, loop: loop, volume: volume, oneShot: oneShot});
});

// HEAP32 is indexed in 4-byte ints, hence the shift: address 1024 is index 256. The entries
// alternate between vibrating and pausing, so 100, 50, 200 buzzes twice with a 50 ms gap.
EM_JS(void, tp_vibrate, (const int* pattern, int count), {
  if (!navigator.vibrate) return;
  const list = [];
  for (let i = 0; i < count; i++) list.push(HEAP32[(pattern >> 2) + i]);
  navigator.vibrate(list);
});

// 1: the browser's share sheet opened; 2: the text went to the clipboard; 0: neither exists.
EM_JS(int, tp_share, (const char* text, const char* link, const char* subject), {
  const t = UTF8ToString(text), url = UTF8ToString(link), title = UTF8ToString(subject);
  const data = {text: t};
  if (url) data.url = url;
  if (title) data.title = title;
  if (navigator.share) {
    navigator.share(data).catch(function() {});
    return 1;
  }
  if (navigator.clipboard) {
    navigator.clipboard.writeText(url ? t + ' ' + url : t).then(function() {
      console.log('tidepath: the text to share is on the clipboard');
    }, function() {});
    return 2;
  }
  return 0;
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void tp_web_sync_again() { tp_web_sync(); }

void WebDataFolder::Sync() { tp_web_sync(); }

namespace {
// The progress: profile documents and settings (not the good copies, logs or pictures).
bool Journaled(std::string_view name) {
  return name.ends_with(".xml") || (name.ends_with(".json") && name.find('/') == std::string_view::npos);
}
}  // namespace

Status WebDataFolder::WriteAll(std::string_view name, std::string_view bytes) {
  Status s = disk_.WriteAll(name, bytes);
  if (!s) return s;
  if (Journaled(name)) tp_journal_put(std::string(name).c_str(), bytes.data(), static_cast<int>(bytes.size()));
  Sync();
  return s;
}

// The browser's file system has no hard links, so the file being replaced is kept as a copy
// written first: a tab closed between the two writes leaves the old file and its copy.
Status WebDataFolder::WriteAllKeepingPrevious(std::string_view name, std::string_view bytes,
                                              std::string_view previousName) {
  // If the copy cannot be written, the method returns before touching the current file. With no
  // old file to read, it goes straight to the write. The sync started by WriteAll stores both
  // files.
  if (disk_.NotAFile(name).empty())
    if (std::optional<std::string> old = disk_.ReadAll(name))
      if (Status kept = disk_.WriteAll(previousName, *old); !kept) return kept;
  return WriteAll(name, bytes);
}

bool WebDataFolder::Delete(std::string_view name) {
  bool ok = disk_.Delete(name);
  if (ok) {
    tp_journal_drop(std::string(name).c_str());
    Sync();
  }
  return ok;
}

bool WebDataFolder::Rename(std::string_view from, std::string_view to) {
  bool ok = disk_.Rename(from, to);
  if (ok) {
    tp_journal_drop(std::string(from).c_str());
    tp_journal_drop(std::string(to).c_str());
    Sync();
  }
  return ok;
}

std::string WebDataFolder::SetAside(std::string_view name, bool keepInPlace) {
  std::string kept = disk_.SetAside(name, keepInPlace);
  if (!kept.empty()) Sync();
  return kept;
}

// Ids count up from 1 and are not reused, so a late call for a destroyed player cannot reach a
// newer one.
int WebAudio::CreatePlayer(std::string_view) {
  int id = next_++;
  tp_audio_create(id);
  return id;
}
void WebAudio::DestroyPlayer(int player) { tp_audio_destroy(player); }
void WebAudio::SetEnabled(int player, bool enabled) { tp_audio_set(player, enabled ? 1 : 0, -1); }
void WebAudio::SetVolume(int player, float volume) { tp_audio_set(player, -1, volume); }
void WebAudio::Play(int player, const AudioClip& clip, bool loop, float volume) {
  tp_audio_play(player, static_cast<double>(clip.id), clip.bytes.data(), static_cast<int>(clip.bytes.size()),
                loop ? 1 : 0, volume, 0);
}
void WebAudio::Stop(int player) { tp_audio_stop(player); }
void WebAudio::PlayOneShot(int player, const AudioClip& clip, float volume) {
  tp_audio_play(player, static_cast<double>(clip.id), clip.bytes.data(), static_cast<int>(clip.bytes.size()), 0, volume,
                1);
}

// Negative lengths become 0, which the browser takes as a request to stop vibrating.
void WebHaptics::Vibrate(int milliseconds) {
  int ms = std::max(0, milliseconds);
  tp_vibrate(&ms, 1);
}
void WebHaptics::VibratePattern(const std::vector<int>& pattern, int) {
  // The browser plays a pattern once; it has no repeat.
  if (!pattern.empty()) tp_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}
void WebHaptics::Cancel() {
  int zero = 0;
  tp_vibrate(&zero, 1);
}

std::string WebShareSheet::Share(std::string_view text, std::string_view, std::string_view link,
                                 std::string_view subject, std::string_view, bool, std::string_view) {
  // The browser's own sheet shows itself; the clipboard does not, so the game says it.
  const int how = tp_share(std::string(text).c_str(), std::string(link).c_str(), std::string(subject).c_str());
  return how == 2 ? "Copied to the clipboard." : "";
}

}  // namespace tp
