// Data files that cannot be used: one line naming the file and the reason.
#pragma once

// Writes "kstv2: FILE: REASON" on standard error and in the log, once per file and reason in a
// run (a sound asked for again and again is said once).
void AvisaFichero(const char* fichero, const char* motivo);
