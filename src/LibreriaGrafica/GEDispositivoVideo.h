// The video device: the display of the main window, windowed or full screen, and the 16-bit back
// buffer in system memory that each frame is drawn into and presented from.
#pragma once

#include "LibreriaGrafica/GEModoVideo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Plataforma/Mensajes.h"

#include <cstdint>

class GEDispositivoVideo {
public:
    GEDispositivoVideo() = default;
    ~GEDispositivoVideo();
    GEDispositivoVideo(const GEDispositivoVideo&) = delete;
    GEDispositivoVideo& operator=(const GEDispositivoVideo&) = delete;

    // Result codes.
    enum : int {
        kOk = 0,
        kErrorPresentar = 1,
        kNoIniciado = 3,
        kSinPantalla = 5,
        kSinPrimaria = 9,
        kSinTrasera = 11,
        kBitsDistintos = 13,
        kSinModo = 19,
        kSinBackBuffer = 20,
    };

    int Init(HVentana ventana, const GEModoVideo& modo);
    void Cierra();
    int Restore();
    int Suspende();
    int Reactiva();
    int SetPantallaCompleta(bool completa);
    int SetModo(const GEModoVideo& modo);
    void GetModo(GEModoVideo& modo) const { modo = modoActual_; }
    // 0 usable, 1 not, 3 not initialised.
    int TestVideoMode(const GEModoVideo& modo) const;
    void AjustaVentana();
    int LockBackBuffer(GEDatosSuperficie*& out);
    void UnlockBackBuffer(GEDatosSuperficie*& out);
    // Shows the back buffer and keeps a copy of it as the presented picture.
    int Presenta();
    // Shows the presented picture again after a change inside the rectangle (its coordinates).
    int PresentaRect(int32_t x, int32_t y, int32_t ancho, int32_t alto);
    int Flip(int32_t esperas);

    bool IsInicializado() const { return inicializado_; }
    bool HayModo() const { return modoActual_.bits != 0; }
    const GEModoVideo& GetModoPedido() const { return modoPedido_; }
    // The back buffer for a drawing area; null while suspended.
    GESuperficie* GetTrasera() { return trasera_.IsInicializada() ? &trasera_ : nullptr; }
    // The last presented picture; null before the first present or while suspended.
    GESuperficieMemoria* GetFrente() { return frente_.IsInicializada() ? &frente_ : nullptr; }

private:
    void MideEscritorio();
    void LiberaSuperficies();

    bool inicializado_ = false;
    bool ocupado_ = false;
    GEModoVideo modoActual_;
    int32_t bitsEscritorio_ = 0;
    int32_t areaTrabajoX_ = 0;
    int32_t areaTrabajoY_ = 0;
    int32_t anchoMaxVentana_ = 0;
    int32_t altoMaxVentana_ = 0;
    GEModoVideo modoPedido_;
    bool mismoFormato_ = false;
    HVentana ventana_ = 0;
    GESuperficieMemoria trasera_;
    GESuperficieMemoria frente_;
};
