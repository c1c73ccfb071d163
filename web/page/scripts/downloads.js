// Hands bytes to the browser as a download, the way every browser takes
// one from a page that may have been opened from a folder.
(function (Pelik) {
  'use strict';

  Pelik.download = function (name, data, type) {
    const url = URL.createObjectURL(new Blob([data], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    // The browser has taken the bytes once the click is handled.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  };
})((globalThis.Pelik = globalThis.Pelik || {}));
