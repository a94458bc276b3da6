// The flash effect: a silhouette of a model drawn in a colour whose level flashes, pulses, glows or
// stays on, step by step, in a part of its owner's scene object.
#pragma once

#include "EngineGrafico/GEDescriptorSilueta.h"
#include "EngineGrafico/GEObjetoSilueta.h"

#include <cstdint>
#include <memory>

class GEObjeto3D;
class StreamGrabacion;

// The flash's silhouette: a level silhouette, or a rising band for a flash, with the step shown.
class SiluetaFlash : public GEObjetoSilueta {
public:
    int32_t paso = 0;
};

class EfectoFlash {
public:
    enum { NINGUNO = -1, REPOSO = 0, DESTELLO = 1, PULSO = 2, BRILLO = 3, ENCENDIDO = 4 };

    ~EfectoFlash() { Libera(); }

    void Init();
    // Outlines the given model instead of the picture the hook part hands over.
    void InitEnlazado(FuenteSiluetaModelo* enlace);
    void SetObjeto(GEObjeto3D* dueno, int32_t indiceEnganche, int32_t indiceSilueta);
    // -1 stops the running kind; another kind starts it; the same kind changes nothing.
    void Lanza(int32_t tipo, uint8_t valor);
    void SetColor(uint8_t r, uint8_t g, uint8_t b);
    // One step; true while a kind runs.
    bool Update();
    void Recrea() { Crea(); }
    // Kind -1, not stopping, colour, counter and level 0, no holder, link or owner.
    void Clear();
    // A presence byte, then 36 bytes when present; loading clears first. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);
    void Libera();

    int32_t GetTipo() const { return tipo; }
    int32_t GetNivel() const { return nivel; }
    SiluetaFlash* GetSilueta() const;

    uint8_t creado = 0;
    int32_t tipo = NINGUNO;
    uint32_t modo = 0;
    uint8_t parando = 0;
    uint8_t valor = 0;
    uint8_t color[3] = {0, 0, 0};
    int32_t contador = 0;
    int32_t nivel = 0;
    int32_t indiceEnganche = -1;
    int32_t indiceSilueta = -1;

private:
    // No flash, no link and no owner, the colour and counters at zero.
    void ReiniciaEstado();
    void Crea();
    void Termina();
    void EscribePaso();
    // Frees the holder and takes it off the hook part.
    void QuitaPortador();

    // The holder hung on the hook part: its mode picks the hook part's picture (0) or the linked
    // model's outline (1).
    std::unique_ptr<GEDescriptorSilueta> portador;
    SiluetaFlash* siluetaHecha = nullptr;
    FuenteSiluetaModelo* enlace = nullptr;
    GEObjeto3D* dueno = nullptr;
};

// An optional flash saved as a presence word (0 or 1) and its block. Loading makes it (or drops it
// on a fault) and hangs it on the parts of `dueno`. 0 on success.
int SerializaFlashOpcional(int grabar, std::unique_ptr<EfectoFlash>& flash, StreamGrabacion* s, GEObjeto3D* dueno,
                           int32_t indiceEnganche, int32_t indiceSilueta);
