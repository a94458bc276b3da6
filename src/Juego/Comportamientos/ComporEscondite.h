// The hiding-place behaviour: characters get in up to a capacity and out at a free place beside
// it; the hiding place stays in the world's update lists only while something goes on.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Vehiculos/GestorOcupantesEscondite.h"

#include <cstdint>
#include <vector>

// The hiding-place record, reached through its entity's type data.
class DatosEscondite : public DatosEspecificos {
public:
    struct Pendiente {
        Bicho* bicho = nullptr;
        int32_t ticks = 0;
    };

    int32_t capacidad = 0;
    int32_t ocupantes = 0;
    uint8_t soloCanijos = 0;
    uint8_t cuadricula = 0;
    uint8_t agacharse = 0;
    std::vector<Pendiente> pendientes;
    GestorOcupantesEscondite* gestor = nullptr;
};

// What a character getting out asks for: events 138 and 140 take the character and the place,
// event 139 the direction to start the search from as well.
struct SalidaEscondite {
    Bicho* bicho = nullptr;
    uint32_t angulo = 0;
    PosMundo sitio;
};

class ComporEscondite : public Compor {
public:
    static constexpr uint32_t kTipo = 51;
    static constexpr int32_t kTicksPendiente = 30;
    static constexpr uint32_t kFlagCanijo = 0x400;
    enum Evento : int32_t { EV_ENTRA = 137, EV_SALE = 138, EV_SALE_HACIA = 139, EV_SALE_EN = 140 };
    static constexpr int32_t kEventoImpactoEscondite = 5;
    // A saved pending count above this is a damaged save.
    static constexpr int32_t kMaxPendientes = 1024;

    ~ComporEscondite() override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The character gets in; false when refused.
    bool Mete(Bicho* b);
    // The character gets out at the place; false when the manager does not hold it.
    bool Saca(Bicho* b, const PosMundo& sitio, uint32_t angulo);
    // A free place beside the hiding place for the character, searched from the angle outwards
    // in 10-degree steps; false after a whole turn without one.
    bool BuscaSitioLibre(Bicho* b, uint32_t angulo, PosMundo& sitio) const;

    DatosEscondite& GetDatos() { return datos; }
    const GestorOcupantesEscondite& GetGestor() const { return gestor; }
    bool IsActiva() const { return activa != 0; }

protected:
    // The entity type the behaviour gives its entity.
    virtual uint32_t GetTipoEntidad() const { return kTipo; }
    // The world lists it joins while someone hides in it.
    virtual uint32_t GetListasActiva() const;
    void SaleDeListas();
    // The pending count and each record's character and ticks; false on a bad count or stream.
    bool SerializaPendientes(int grabar, StreamGrabacion* s);

    DatosEscondite datos;
    uint32_t activa = 0;
    GestorOcupantesEscondite gestor;

private:
    void ResetCampos();
};

namespace Escondite {
// True when the entity is a hiding place holding an occupant of another side still in action.
bool HayOcupanteAjeno(const Bicho* b, int32_t bando);
// The same test for any entity whose type data is a hiding-place record of that type.
bool HayOcupanteAjenoTipo(const Bicho* b, uint32_t tipo, int32_t bando);
} // namespace Escondite

// The binary angle from the world position towards the screen point, taken back to the world at
// the position's height.
uint32_t AnguloHaciaPuntoPantalla(const GEProyeccion& proyeccion, const Vec2& pantalla, const float pos[3]);
