// The music facade: free functions over the stream sound manager that the menus, the mission
// music and the world's sounds play their streams with.
#pragma once

#include <cstdint>

class Musica {
public:
    int Init() {
        inicializado_ = true;
        return 0;
    }
    void Free() { inicializado_ = false; }
    bool IsInicializado() const { return inicializado_; }

private:
    bool inicializado_ = false;
};

extern Musica* g_Musica;

// Each returns 0, -1 or does nothing when there is no stream manager.
int32_t PlayEfectoStream(const char* nombre, float volumen, int32_t inicio);
int32_t PlayMusica(const char* nombre, float volumen, int32_t inicio);
void StopMusica(int32_t handle);
void PausaMusica(int32_t handle);
void ReanudaMusica(int32_t handle);
void SetVolumenMusica(int32_t handle, float volumen);
bool IsMusicaSonando(int32_t handle);
int32_t GetPosicionStream(int32_t handle);
void StopStreamsActivos();
void StopTodaMusica();
// Once per drawn frame, before the static sounds.
void UpdateStreams();
