// Runs before the game starts: the player's store folder lives in IndexedDB, so that the
// progress survives reloads and closing the tab. Its files are read into memory before main;
// each commit of the store calls Module.moodgridKeepStore, which copies them back.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  // The C library's HOME is /home/web_user: the store is Preferences::PlayerStorePath's.
  var folder = "/home/web_user/.local/share/moodgrid";
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency("moodgrid-store");
  FS.syncfs(true, function (error) {
    if (error) console.warn("moodgrid: the stored progress could not be read: " + error);
    removeRunDependency("moodgrid-store");
  });

  // One copy at a time; a commit during a copy asks for one more after it.
  var copying = false, again = false;
  Module["moodgridKeepStore"] = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.warn("moodgrid: the progress could not be stored: " + error);
      if (again) { again = false; Module["moodgridKeepStore"](); }
    });
  };
  // Whoever waits for the store (the browser test) can ask whether a copy is under way.
  Module["moodgridStoreIdle"] = function () { return !copying && !again; };
});

// What the game shows, for the page and a test driving it (PageProbe's JSON, parsed), and
// whether the store's last copy to IndexedDB is done.
window["moodgridProbe"] = function () {
  var probe = Module["_moodgrid_probe"];
  var described = runtimeInitialized && probe ? probe() : 0;
  return described ? JSON.parse(UTF8ToString(described)) : null;
};
window["moodgridStoreIdle"] = function () {
  return Module["moodgridStoreIdle"] ? Module["moodgridStoreIdle"]() : false;
};
