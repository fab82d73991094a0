// Runs inside the game's script (linked with --pre-js), where the file system lives. The data
// folder is the browser's storage: read back before the game starts, written back after a
// save (Module.quorvelPersist), every few seconds and when the page is hidden.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var dir = "/persist";
  ENV["XDG_DATA_HOME"] = dir;
  ENV["LANG"] = (Module["quorvelLanguage"] || "en").replace("-", "_") + ".UTF-8";
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency("quorvel-storage");
  FS.syncfs(true, function (e) {
    if (e) err("storage: cannot read the kept data: " + e);
    removeRunDependency("quorvel-storage");
  });

  // How much more the browser would keep, for the game's room checks.
  function askRoom() {
    if (navigator.storage && navigator.storage.estimate) {
      navigator.storage.estimate().then(function (e) {
        Module["quorvelRoomLeft"] = Math.max(0, (e.quota || 0) - (e.usage || 0));
      }, function () {});
    }
  }
  askRoom();

  // One store at a time; callers that ask during one are answered by the next.
  var running = false, waiting = [];
  function store() {
    running = true;
    var answered = waiting;
    waiting = [];
    FS.syncfs(false, function (e) {
      running = false;
      askRoom();
      if (e && !answered.length) err("storage: cannot keep the data: " + e);
      answered.forEach(function (cb) { cb(e || null); });
      if (waiting.length) store();
    });
  }
  Module["quorvelPersist"] = function (cb) {
    waiting.push(cb || function () {});
    if (!running) store();
  };
  setInterval(function () { if (!running) Module["quorvelPersist"](); }, 3000);
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") Module["quorvelPersist"]();
  });
  window.addEventListener("pagehide", function () { Module["quorvelPersist"](); });
});
