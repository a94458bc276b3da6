// The music facade over the global stream sound manager.
#include "Sonido/Musica.h"

#include "Sonido/GestorSonidosStream.h"

// Forwards every call to g_GestorSonidosStream, reading that pointer anew each time, so no state
// is kept here. Without a manager the play calls give 0, the position gives -1, the playing test
// gives false and the rest do nothing. The handle returned by a play call is what the per-stream
// calls take.
Musica* g_Musica = nullptr;

int32_t PlayEfectoStream(const char* nombre, float volumen, int32_t inicio) {
    return g_GestorSonidosStream ? g_GestorSonidosStream->Play(nombre, 0, volumen, inicio) : 0;
}

int32_t PlayMusica(const char* nombre, float volumen, int32_t inicio) {
    // FLAG_LOOP is the one difference from PlayEfectoStream, which passes 0 as flags.
    return g_GestorSonidosStream ? g_GestorSonidosStream->Play(nombre, GestorSonidosStream::FLAG_LOOP, volumen, inicio)
                                 : 0;
}

void StopMusica(int32_t handle) {
    if (g_GestorSonidosStream) g_GestorSonidosStream->Stop(handle);
}

void PausaMusica(int32_t handle) {
    if (g_GestorSonidosStream) g_GestorSonidosStream->Pausa(handle);
}

void ReanudaMusica(int32_t handle) {
    if (g_GestorSonidosStream) g_GestorSonidosStream->Reanuda(handle);
}

void SetVolumenMusica(int32_t handle, float volumen) {
    if (g_GestorSonidosStream) g_GestorSonidosStream->SetVolumen(handle, volumen);
}

bool IsMusicaSonando(int32_t handle) { return g_GestorSonidosStream && g_GestorSonidosStream->IsSonando(handle); }

int32_t GetPosicionStream(int32_t handle) {
    // The fallback is -1 because 0 could be taken for a real position.
    return g_GestorSonidosStream ? g_GestorSonidosStream->GetPosicionLectura(handle) : -1;
}

void StopStreamsActivos() {
    if (g_GestorSonidosStream) g_GestorSonidosStream->StopActivos();
}

void StopTodaMusica() {
    if (g_GestorSonidosStream) g_GestorSonidosStream->StopTodos();
}

void UpdateStreams() {
    if (g_GestorSonidosStream) g_GestorSonidosStream->Update();
}
