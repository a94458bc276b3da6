// Explosive barrels.
#include "Juego/Comportamientos/ComporBarril.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/StreamGrabacion.h"

namespace {

// Looked up with the others at start-up; the carrier's walk plays the last.
const int32_t kAnimBaseBarril = FindIdAnimacion("BASE");
// Handles an explosive barrel that can stand, be carried or blow up, driven by messages alone. A
// standing barrel belongs to the object grid of its sector: SetBicho and Dejado enter it, Cogido
// and Explota take it out. portador tells whether it is carried, which blocks a second pick-up and
// makes it ignore touches. explotado lets the blast happen once until Libera or a load clears it.
const int32_t kAnimLlevadoQuietoBarril = FindIdAnimacion("LLEV_POR_COMANDO_QUIETO");
[[maybe_unused]] const int32_t kAnimLlevadoBarril = FindIdAnimacion("LLEV_POR_COMANDO");

constexpr float kVolumenBarrilExplosivo = 0.75f;

// The object grid of the sector the barrel stands in; null off the floor or before it is built.
RejillaBichos* RejillaObjetosBarril(const Bicho* b) {
    // The grid is found again from the current poligono on each call, so entering and leaving
    // match only while the barrel stays in the same sector. A null result makes both calls do
    // nothing.
    Sector* s = b->poligono ? b->poligono->GetSector() : nullptr;
    return s && s->rejillasBichos[0].IsConstruida() ? &s->rejillasBichos[0] : nullptr;
}

void EntraBarrilEnRejilla(Bicho* b) {
    if (RejillaBichos* r = RejillaObjetosBarril(b)) RejillaObjetos::AddBicho(*r, b);
}

void SaleBarrilDeRejilla(Bicho* b) {
    if (RejillaBichos* r = RejillaObjetosBarril(b)) RejillaObjetos::QuitaBicho(*r, b);
}

} // namespace

// A null message or one without plantilla is not explosive. A tipo of 6 falls within 4 to 8 and
// counts, 9 does not.
bool EsImpactoExplosivo(intptr_t mensajeImpacto) {
    const auto* m = reinterpret_cast<const MensajeImpacto*>(mensajeImpacto);
    if (!m || !m->plantilla) return false;
    const int32_t t = m->plantilla->datos.tipo;
    return t == 1 || (t >= 4 && t <= 8) || t == 13;
}

ComporBarril::~ComporBarril() { DestroyBase(); }

void ComporBarril::Libera() {
    portador = nullptr;
    explotado = 0;
    Compor::Libera();
}

int ComporBarril::SetBicho(Bicho* dueno) {
    const int r = Compor::SetBicho(dueno);
    // If the base fails, its code goes back before the owner is changed; a null owner also ends
    // here.
    if (r || !dueno) return r;
    dueno->tipo = kTipoBarril;
    dueno->datosTipo = nullptr;
    dueno->flagsC |= kBitCarga;
    dueno->flagsA |= kBitArmado;
    dueno->SetPartesVisibles(true);
    EntraBarrilEnRejilla(dueno);
    return 0;
}

void ComporBarril::Explota() {
    if (explotado) return;
    // Set before the blast is added, so an impact that comes back to this barrel finds the guard
    // and does not start a second explosion.
    explotado = 1;
    SaleBarrilDeRejilla(bicho);
    if (g_Mundo) {
        g_Mundo->AddExplosion(bicho->pos, bicho->poligono, kExplosionGranada, bicho);
        g_Mundo->AddEfectoExplosion(bicho->pos, bicho->poligono, 0);
        // Passing the barrel's own mask takes it out of all the lists it is in.
        g_Mundo->QuitaBichoDeListas(bicho, bicho->listasMundo);
    }
    PlaySonidoEnPos(IdCuatroLetras("EXB1"), Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, bicho->escenario,
                    bicho->GetNombreToken(), kVolumenBarrilExplosivo);
    AddRuido(IdCuatroLetras("EXPL"), bicho->pos, bicho->poligono, bicho);
    bicho->SetVisible(false);
}

// Ignored when someone already carries it, so the first carrier keeps it until Dejado.
void ComporBarril::Cogido(Bicho* quien) {
    if (portador || !quien) return;
    portador = quien;
    bicho->SetRemolcador(quien);
    bicho->SetAnimacion(kAnimLlevadoQuietoBarril, 0.0f, 1.0f);
    bicho->SetPartesVisibles(false);
    // Out of the grid while carried, as its place then follows the carrier.
    SaleBarrilDeRejilla(bicho);
}

// Undoes Cogido step by step. The barrel enters the grid last, by the sector it is in now, which
// may differ from where it was picked up.
void ComporBarril::Dejado() {
    if (!portador) return;
    portador = nullptr;
    bicho->SetRemolcador(nullptr);
    bicho->SetAnimacion(kAnimBaseBarril, 0.0f, 1.0f);
    bicho->SetPartesVisibles(true);
    EntraBarrilEnRejilla(bicho);
}

void ComporBarril::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    switch (evento) {
        case MSG_IMPACTO:
            // A carried barrel explodes here too; only the touch below requires it to stand.
            if (EsImpactoExplosivo(parametro)) Explota();
            break;
        case MSG_TOCADO: {
            const auto* quien = reinterpret_cast<const Bicho*>(parametro);
            // The other body needs a motor as well as a vehicle's collision kind, so a character
            // walking into the barrel does not set it off.
            if (!portador && quien && quien->motor &&
                (quien->tipoColision == kColisionVehiculoPesado || quien->tipoColision == kColisionVehiculo))
                Explota();
            break;
        }
        case MSG_CARGA_COGIDA: Cogido(reinterpret_cast<Bicho*>(parametro)); break;
        case MSG_CARGA_DEJADA: Dejado(); break;
        default: break;
    }
}

int ComporBarril::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    // explotado is cleared and not read back, so a loaded barrel starts as unexploded.
    if (!AbreBloque(grabar, s, r, [this] { portador = nullptr, explotado = 0; })) return r;
    // A carrier that cannot be restored, or a stream error, releases the barrel and returns 1.
    if (SerializaRefBicho(grabar, portador, s) || s->HayError()) {
        Libera();
        return 1;
    }
    return 0;
}
