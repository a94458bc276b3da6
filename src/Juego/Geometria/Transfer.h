// Transfers: a named place of the position bank that one creature at a time occupies, with its
// facing, posture, target zone and the window or door it opens while occupied.
#pragma once

#include "Juego/Geometria/PosMundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"

#include <cstdint>

class Bicho;
class NodoMsb;
class StreamGrabacion;
struct ZonaSector;

// An entry of the world's name list, whose occupant word tells whether a creature holds it.
class Transfer : public EntradaNombre {
public:
    Transfer() { Limpia(); }

    // 0, or the reader's error with the entry left unloaded. A null node is an empty entry.
    int Load(const NodoMsb* nodo);
    void SetNombre(const char* nombre);
    int32_t GetIndiceSector() const;

    void Reserva(Bicho* b);
    void Llega();
    void Ocupa(Bicho* b);
    void Deja(Bicho* b);
    void ResuelveReferencias();
    void AjustaPosicionVentana();
    // On a floor polygon: the height is the polygon's at the place.
    void AjustaAlturaPoligono();

    // The whole save block: the fixed 112 bytes, the place, the associated entity's name, then
    // Serializa. 0, or 1 on a stream failure.
    int SerializaEntrada(int grabar, StreamGrabacion* s);
    // On load: the occupant is forgotten and the target zone looked up again.
    int Serializa(int grabar, StreamGrabacion* s);

    bool IsCargado() const { return cargado_ != 0; }
    bool IsNombrado() const { return nombrado_ != 0; }
    bool IsLlegadaPendiente() const { return llegadaPendiente_ != 0; }
    const char* GetNombreOcupante() const;
    Bicho* GetOcupante() const { return ocupante_; }
    Bicho* GetAsociado() const { return asociado_; }
    int32_t GetEstadoLogico() const { return estadoLogico_; }
    uint32_t GetAngulo() const { return angulo_; }
    const PosMundo& GetPosicion() const { return pos_; }
    ZonaSector* GetZonaTarget() const { return zona_; }
    const char* GetNombreZona() const { return nombreZona_; }

private:
    void Limpia();
    void PonOcupante(Bicho* b);
    void BuscaZona();
    void AbreAsociado();
    void CierraAsociado();

    uint8_t cargado_ = 0;
    uint8_t nombrado_ = 0;
    uint8_t llegadaPendiente_ = 0;
    char nombreOcupante_[32] = {};
    char nombreZona_[32] = {};
    int32_t estadoLogico_ = 0;
    int32_t escenarioZona_ = -1;
    uint32_t angulo_ = 0;
    PosMundo pos_;
    Bicho* asociado_ = nullptr;
    char nombreAsociado_[32] = {};
    Bicho* ocupante_ = nullptr;
    ZonaSector* zona_ = nullptr;
};
