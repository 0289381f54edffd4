//# allFunctionsCalledOnLoad
// The line above asks the browser to compile this file's functions as it downloads, on
// another thread, instead of each at its first call on the page's thread: most run at start.
