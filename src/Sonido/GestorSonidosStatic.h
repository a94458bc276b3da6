// The static sound manager: sound effects held in memory, one-shot or looping, on 16 channels in
// four categories, with play handles, a waiting list for loops that cannot be heard and a stack
// of pause snapshots.
#pragma once

#include "Sonido/EstadisticasSonido.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class DispositivoSonido;
class GestorDatosSonido;
struct BufferSonido;
struct SonidoCargado;

struct ReproduccionSonido {
    bool loop = false;
    SonidoCargado* sonido = nullptr;
    int32_t claveSonido = 0; // the sound's four-character key
    int32_t clave = 0;
    bool pausado = false;
    char nombreDebug[35] = {};
    float volumen = 0.0f;
    float pan = 0.0f;
    float frecuencia = 1.0f;
    int32_t categoria = 0;
};

struct CanalStatic {
    bool activo = false;
    BufferSonido* buffer = nullptr;
    ReproduccionSonido reproduccion;
    int32_t indice = 0;
};

struct CategoriaCanales {
    int32_t primero = 0;
    int32_t ultimo = -1;
    const char* nombre = "";
};

class GestorSonidosStatic {
public:
    // Replaces the statistics by new, empty ones (the developer page).
    void CreaEstadisticas();
    EstadisticasSonido* GetEstadisticas() const { return estadisticas_.get(); }
    enum { CAT_INDEFINIDOS = 0, CAT_MANEJADOS = 1, CAT_NO_MANEJADOS = 2, CAT_AMBIENTE = 3 };
    enum { FLAG_LOOP = 1 };

    GestorSonidosStatic() = default;
    ~GestorSonidosStatic() { Libera(); }

    int Init(DispositivoSonido* dispositivo, GestorDatosSonido* datos, int32_t numCanales);
    void Libera();

    // A play handle, or 0 when the sound does not play.
    int32_t Play(int32_t clave, int32_t categoria, int32_t flags, float pan, float volumen, const char* nombreDebug,
                 float frecuencia, int32_t inicio);
    void Stop(int32_t handle);
    void SetVolumen(int32_t handle, float volumen);
    void SetPan(int32_t handle, float pan);
    void SetFrecuencia(int32_t handle, float frecuencia);
    int32_t GetPosicion(int32_t handle) const;
    void SetPosicion(int32_t handle, int32_t posicion);
    void PausaCanal(int32_t handle);
    void ReanudaCanal(int32_t handle);
    bool IsSonando(int32_t handle) const;
    bool IsClaveSonando(int32_t clave) const;
    void Update();
    void Pausa();
    void Reanuda();
    void StopTodos();
    void LiberaTodo();
    void AplicaVolumen();

    // The channel holding the handle, -1 when none.
    int32_t GetCanal(int32_t handle) const;
    int32_t GetNumEsperando() const { return int32_t(esperando_.size()); }
    int32_t GetNumPausas() const { return int32_t(pilaPausas_.size()); }
    const CanalStatic& GetCanalStatic(int32_t i) const { return canales_[size_t(i)]; }
    const CategoriaCanales& GetCategoria(int32_t c) const { return categorias_[c & 3]; }
    int32_t CategoriaDeCanal(int32_t canal) const;

private:
    struct PausaStatic {
        std::vector<CanalStatic> canales;
        std::vector<ReproduccionSonido> esperando;
    };

    ReproduccionSonido* BuscaEsperando(int32_t handle);
    void LimpiaCanal(CanalStatic& c);
    void ArrancaEnCanal(CanalStatic& c, const ReproduccionSonido& r, int32_t inicio);
    void RellenaCanal(CanalStatic& c);
    int32_t SiguienteHandle();

    bool inicializado_ = false;
    std::vector<CanalStatic> canales_;
    GestorDatosSonido* datos_ = nullptr;
    DispositivoSonido* dispositivo_ = nullptr;
    int32_t lineaEstado_ = 0;
    std::unique_ptr<EstadisticasSonido> estadisticas_;
    int32_t contador_ = 1;
    std::vector<ReproduccionSonido> esperando_;
    std::vector<PausaStatic> pilaPausas_;
    // The keys the device reports finished, kept between frames.
    std::vector<int32_t> terminados_;
    CategoriaCanales categorias_[4];
};

extern GestorSonidosStatic* g_GestorSonidosStatic;

// True while the first-run speed calibration measures (no sound plays then).
bool IsCalibracionSonido();
