// The document named on the command line. DOS hands the program the text
// typed after its name as the command tail of its program segment prefix;
// the editor takes it as the name of a document in the current directory and
// loads it as the load box does once the user chose it.
#pragma once

// Once at start, after the desktop is drawn: loads the file named by the
// command tail, or says why not (the load box's own messages). Nothing
// happens when the tail is empty.
void LoadCommandTailDocument();
