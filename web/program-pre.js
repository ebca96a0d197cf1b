// Linked before the program's glue (emcc --pre-js), for node and for the page's worker.
// The runtime's environment is its own: the caller's is copied in, from
// Module.environment in the page, from the process in node. Module.put(fd, bytes)
// takes standard output and standard error as bytes.
Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  var given = Module['environment'] ||
      (typeof process === 'object' && process.env ? process.env : {});
  for (var name in given) ENV[name] = given[name];
}]);
if (!Module['put'] && typeof process === 'object' && typeof require === 'function') {
  Module['put'] = function (fd, bytes) {
    var fs = require('fs');
    for (var at = 0; at < bytes.length;) {
      try {
        at += fs.writeSync(fd, bytes, at, bytes.length - at);
      } catch (e) {
        // A pipe that is full for now.
        if (e.code !== 'EAGAIN') return false;
      }
    }
    return true;
  };
}
