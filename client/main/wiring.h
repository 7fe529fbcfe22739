#pragma once
// The client's layers meet here (docs/layers.md): a module hears of a higher one only through
// what start-up hands it. Start-up wires first of all; the test, benchmark and fuzz programs
// wire the same way before their cases run.

namespace startup {

// Hands every lower module the higher ones it uses: the debug log its switches and the upload,
// the engine patches the image cache and the toast, the runtime state the sound switch, the
// configuration sync and the player record the request queue, the patch store its dialogs and
// the record its figure builder. Running it again changes nothing.
void wire();

}  // namespace startup
