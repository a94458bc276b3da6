// The occupant manager of hiding places: the characters inside an entity, each with the world
// list flags it had, and the saved form of that list.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;
struct MensajeImpacto;

class ListaPasajeros {
public:
    // A saved occupant count above this is a damaged save.
    static constexpr int32_t kMaxPasajeros = 1024;

    struct Pasajero {
        Bicho* bicho = nullptr;
        uint16_t flags = 0;
        // The name a load read, kept until the references are resolved again.
        char nombre[32] = {};
    };

    // The order template an occupant's share of an impact comes in.
    static constexpr int32_t kPlantillaReparto = 20;

    // The owner; the list is active from here on.
    void SetDueno(Bicho* b) {
        dueno = b;
        activo = b ? 1 : 0;
    }
    // Hides the character inside: it leaves its world lists (kept in its record) and gets the
    // owner as container. 0, or 1 when it is already inside or none.
    int AddPasajero(Bicho* b);
    // Lets the character out at the place with the heading, in the scenario of the place's polygon,
    // visible, marked as just placed (flagsEstado 0x4000) and back in the lists it left. 1 when it
    // is not inside.
    int SacaPasajero(Bicho* b, const PosMundo& sitio, uint32_t angulo, int32_t flag);
    Pasajero* FindPasajero(const Bicho* b);
    // Where the character leaves the hiding place towards a clicked screen point: the point taken
    // to the ground (height 0) through the projection of the viewer that shows "escenarioVisor",
    // then the first edge of the hiding place's floor polygon that the line from the polygon's
    // centre to it crosses; the polygon beyond must admit the character. The heading points from
    // the centre to the clicked point. False when the hiding place is not in that scenario or
    // there is no such exit.
    static bool PuntoSalida(PosMundo& salida, uint32_t& angulo, const Bicho* escondite, const Bicho* b,
                            const Vec2& pantalla, const GEProyeccion& proyeccion, int32_t escenarioVisor);
    const std::vector<Pasajero>& GetLista() const { return pasajeros; }
    void Clear() { pasajeros.clear(); }
    void VaciaRegistros() { pasajeros.clear(); }
    // Relays an impact to the occupants still in action, each with an equal share of its damage
    // (kind 0 the order's amount, 1 a hundred, 2 and 3 two hundred) as order 20. The number served.
    int32_t RepartoImpacto(const MensajeImpacto& m);
    // The share each of n occupants gets of an impact with that order; 0 for n < 1.
    static int32_t CuotaImpacto(int32_t modoDano, int32_t cantidad, int32_t n);

    // On load the list is cleared first; a failure clears it and its active byte. 0, or 1.
    int Serializa(int grabar, StreamGrabacion* s);
    // After a whole saved game is loaded: the owner and the occupants named in the save but not
    // found while the list loaded (made later in the load) are looked up again; occupants still
    // missing are dropped.
    void ResuelveReferencias();
    void Vacia() { pasajeros.clear(); }

    uint8_t activo = 0;
    Bicho* dueno = nullptr;
    std::vector<Pasajero> pasajeros;
    char nombreDueno[32] = {};
};

class GestorOcupantesEscondite {
public:
    // Always 0.
    int Init(Bicho* dueno);
    // Hides the character inside: it leaves its world lists (kept in its record) and gets the
    // owner as container. 0, or 1 when it cannot be added (already inside, none).
    int AddPasajero(Bicho* b);
    // Lets the character out at the place with the heading, back into its lists. 1 when it is
    // not inside.
    int SacaPasajero(Bicho* b, const PosMundo& sitio, uint32_t angulo);
    // An exit place of the manager's own for the character; 0 when none was found.
    int BuscaSalida(Bicho* b, PosMundo& sitio, uint32_t& angulo) const;
    bool Contiene(const Bicho* b) const;

    ListaPasajeros lista;
};
