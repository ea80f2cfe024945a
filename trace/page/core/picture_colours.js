// The colours of the pictures of a step: quicksort-trace --svg's and the
// page's Present picture alike. CMake reads this file for the program's
// pictures (trace/CMakeLists.txt), so each colour is written here alone, one
// a line as name: '#rrggbb'.
export const pictureColours = {
  paper: '#fbfaf7',
  outside: '#ffffff',
  range: '#dce7f8',
  done: '#dfe8d8',
  bar: '#8fa3bf',
  pivot: '#f2a541',
  i: '#1e7b47',
  j: '#6b3fce',
  quiet: '#4f5866',
};
