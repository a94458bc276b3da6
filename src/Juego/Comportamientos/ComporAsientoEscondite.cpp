// The hiding seat: reading, sitting, hiding and leaving, the drawn-list rule and the saved form.
#include "Juego/Comportamientos/ComporAsientoEscondite.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comportamientos/ComporAsiento.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

// Joins two roles in one entity: a seat that takes passengers through the animador and pasajeros
// parts, and a hiding place handled by ComporEscondite. Init builds the parts, SetBicho then hands
// them the owner, and QuitaBicho takes it back. Mensaje sends impacts and boarding to the parts,
// works out the exit place for EV_SALE_HACIA and leaves other events to the base. Update ages the
// pending entries, decides whether the entity leaves its lists, then runs the parts. Serializa
// walks the same fields in the same order for saving and loading.
ComporAsientoEscondite::~ComporAsientoEscondite() {
    // The call is made while the parts still exist; the qualified name shows that no override of a
    // further derived class can run from here.
    if (activo) ComporAsientoEscondite::Libera();
    DestroyBase();
}

void ComporAsientoEscondite::LiberaPartes() { Asientos::LiberaPartes(receptor, animador, pasajeros); }

void ComporAsientoEscondite::Libera() {
    if (activo) LiberaPartes();
    ComporEscondite::Libera();
}

uint32_t ComporAsientoEscondite::GetListasActiva() const { return LISTA_VISI; }

// Returns 0 on success and 1 on failure. Parts of an earlier Init go first, so a second call does
// not start with old ones.
int ComporAsientoEscondite::Init(NodoMsb* p) {
    LiberaPartes();
    unByte = soloUnaVez = 0;
    tipoReceptor = 0;
    if (ComporEscondite::Init(p) != 0) return 1;
    const char* error = nullptr;
    if (!p) {
        error = "its description";
    } else {
        error = Asientos::CreaPartes(p, animador, pasajeros);
        soloUnaVez = p->GetBoolTag("SOLO_USABLE_UNA_VEZ", false) ? 1 : 0;
        // Read only when the parts were made, so the message names the first thing that failed.
        if (!error && Asientos::LeeReceptor(p, receptor, tipoReceptor) != 0) error = "RECEPTOR_IMPACTOS";
    }
    if (error) {
        std::fprintf(stderr, "ComporAsientoEscondite: missing or bad %s\n", error);
        Libera();
        return 1;
    }
    return 0;
}

// The base takes the owner first, then the parts that exist; a null part is skipped, not counted
// as a failure. The first refusal ends the call with 1.
int ComporAsientoEscondite::SetBicho(Bicho* dueno) {
    if (!dueno || ComporEscondite::SetBicho(dueno) != 0) return 1;
    if (pasajeros && pasajeros->SetVehiculo(dueno) != 0) return 1;
    if (animador && animador->SetBicho(dueno) != 0) return 1;
    if (receptor && receptor->SetValor(dueno) != 0) return 1;
    dueno->SetPartesVisibles(true);
    return 0;
}

// The parts let go of the owner before the base does, the reverse of the order in SetBicho.
void ComporAsientoEscondite::QuitaBicho() {
    if (pasajeros) pasajeros->ClearVehiculo();
    if (animador) animador->ClearBicho();
    if (receptor) receptor->ClearValor();
    ComporEscondite::QuitaBicho();
}

void ComporAsientoEscondite::Update() {
    if (!bicho) return;
    if (activa) {
        for (auto& p : datos.pendientes) p.ticks--;
        // An entry with ticks 2 drops to 1 and stays in this update; in the next it reaches 0 and
        // is erased.
        std::erase_if(datos.pendientes, [](const DatosEscondite::Pendiente& p) { return p.ticks <= 0; });
        bool alguienEnPie = false;
        for (const ListaPasajeros::Pasajero& p : gestor.lista.pasajeros)
            if (p.bicho && !(p.bicho->flagsEstado & 0x1)) alguienEnPie = true;
        const bool vigilado = bicho->contadores && bicho->contadores->HasC();
        // Two cases end the stay in the lists: no listed character has bit 0x1 clear, whatever is
        // pending, or nothing is pending and HasC is false. With one such character and an entry
        // at 1 tick, the entry is erased above and the seat leaves in this same update unless HasC
        // holds.
        if (!alguienEnPie || (datos.pendientes.empty() && !vigilado)) SaleDeListas();
    }
    // The parts run even when the seat is not in its lists, since passengers do not depend on
    // anyone hiding.
    if (pasajeros) pasajeros->Update();
    if (animador) animador->Update();
}

// parametro carries a pointer whose type depends on evento, so a sender must pass the structure
// that the matching case casts to.
void ComporAsientoEscondite::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    switch (evento) {
        case EV_IMPACTO: {
            const auto* aviso = reinterpret_cast<const AvisoImpacto*>(parametro);
            // The listed occupants get their share before the seat's own receptor is handled.
            if (aviso) gestor.lista.RepartoImpacto(*aviso);
            Asientos::Impacto(bicho, receptor.get(), aviso);
            return;
        }
        case EV_SIENTA:
        case EV_SIENTA3:
        case EV_SIENTA2: {
            const auto* aviso = reinterpret_cast<const AvisoSubida*>(parametro);
            // EV_SIENTA2 boards the passenger without the animator and does not use up a
            // single-use seat; the other two events do both.
            if (evento != EV_SIENTA2 && animador) animador->Sienta(aviso);
            if (pasajeros) pasajeros->SubePasajero(aviso, false);
            if (soloUnaVez && evento != EV_SIENTA2 && bicho->habitaculo) {
                // The offer is withdrawn before UpdateEstado, so that call already sees the seat
                // as taken out of use.
                bicho->habitaculo->ofreciendo = 0;
                bicho->habitaculo->UpdateEstado();
            }
            return;
        }
        case EV_LEVANTA: {
            const auto* aviso = reinterpret_cast<const AvisoBajada*>(parametro);
            if (!aviso || !aviso->bicho) return;
            // One who gets up stands in the world again: he keeps his senses.
            if (animador) animador->Levanta(aviso->bicho, aviso->numPlaza, 1);
            if (pasajeros) pasajeros->BajaPasajero(aviso);
            return;
        }
        case EV_SALE_HACIA: {
            auto* s = reinterpret_cast<SalidaEscondite*>(parametro);
            if (!s || !s->bicho) return;
            // Copied before the search, so Saca gets the requested angle whatever the search does
            // with s->angulo.
            uint32_t angulo = s->angulo;
            // After a whole turn without a place it leaves where it stands, turned around.
            if (!BuscaSitioLibre(s->bicho, s->angulo, s->sitio)) {
                Bicho* b = s->bicho;
                s->sitio = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
                // Subtracting half the 32-bit range is a half turn, and the unsigned wrap is
                // intended: 0x40000000 becomes 0xC0000000.
                angulo = b->angulo - 0x80000000u;
            }
            Saca(s->bicho, s->sitio, angulo);
            return;
        }
        default:
            // Hiding (137), leaving by the manager's place (138) or at a given one (140).
            ComporEscondite::Mensaje(evento, parametro);
            return;
    }
}

int ComporAsientoEscondite::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            LiberaPartes();
            unByte = soloUnaVez = 0;
            tipoReceptor = 0;
            datos.capacidad = datos.ocupantes = 0;
            datos.soloCanijos = datos.agacharse = 0;
            datos.pendientes.clear();
            activa = 0;
            ClearBicho();
        }))
        return resultado;
    const char tag[4] = {'A', 'S', 'I', 'E'};
    char leido[4];
    // The buffer starts out holding the tag, so one call serves both directions: a save writes it,
    // a load overwrites it with what the stream holds and the comparison then means something.
    std::memcpy(leido, tag, 4);
    s->Serializa(grabar, leido, 4);
    bool ok = !s->HayError() && std::memcmp(leido, tag, 4) == 0;
    if (ok) {
        s->SerializaUint8(grabar, unByte);
        s->SerializaUint8(grabar, soloUnaVez);
        s->SerializaInt32(grabar, datos.capacidad);
        s->SerializaInt32(grabar, datos.ocupantes);
        s->SerializaUint8(grabar, datos.soloCanijos);
        s->SerializaUint8(grabar, datos.agacharse);
        // Checked before the lists are handled: a capacity of 4 with 5 occupants ends here.
        ok = !s->HayError() && datos.capacidad >= 0 && datos.capacidad <= ListaPasajeros::kMaxPasajeros &&
             datos.ocupantes >= 0 && datos.ocupantes <= datos.capacidad;
        // An error the stream already carries is kept; only a bad value is marked here.
        if (!ok && !s->HayError()) s->MarcaError("hiding seat block out of range");
    }
    // From here each stage runs only if those before it succeeded, so a bad block is not read any
    // further, apart from the closing tag.
    ok = ok && SerializaPendientes(grabar, s) && gestor.lista.Serializa(grabar, s) == 0;
    if (ok) {
        s->SerializaUint32(grabar, activa);
        s->SerializaInt32(grabar, tipoReceptor);
        ok = !s->HayError() && activa <= 1 && Asientos::TipoReceptorValido(tipoReceptor);
        if (!ok && !s->HayError()) s->MarcaError("hiding seat block out of range");
    }
    ok = ok && Asientos::SerializaAnimador(grabar, animador, s) == 0 &&
         Asientos::SerializaPasajeros(grabar, pasajeros, s) == 0;
    if (ok && !grabar) {
        // The receptor must exist before it can read its own fields, so it is made from the saved
        // type; type 0 means there is none.
        receptor = tipoReceptor ? CreaReceptorImpactos(tipoReceptor) : nullptr;
        ok = !tipoReceptor || receptor;
        if (bicho) bicho->tipo = kTipoAsiento, bicho->datosTipo = &datos;
        datos.gestor = &gestor;
    }
    if (ok && receptor) ok = receptor->Serializa(grabar, s) == 0;
    std::memcpy(leido, tag, 4);
    s->Serializa(grabar, leido, 4);
    ok = ok && !s->HayError() && std::memcmp(leido, tag, 4) == 0;
    if (!ok) {
        // Done before ClearBicho, while the owner is still known, so it does not keep a pointer
        // into this object. Data belonging to another behaviour is left alone.
        if (!grabar && bicho && bicho->datosTipo == &datos) bicho->tipo = 0, bicho->datosTipo = nullptr;
        datos.pendientes.clear();
        // This runs after a failed save as well as a failed load, so the seat has no parts
        // afterwards in either case.
        LiberaPartes();
        Compor::Libera();
        ClearBicho();
        return 1;
    }
    return 0;
}
