// The foxhole's blast sharing, conspicuous time and bed zones; the cupboard's text and type.
#include "Juego/Comportamientos/ComporEsconditeFosa.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Volumenes/Esfera.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Adapts the hiding place to a second entity type with its own rule for leaving the update lists
// and a replacement selection zone for a few named beds, and adds a simpler container that only
// carries a help text. The first reuses the inherited entry and exit paths and handles impacts
// itself before passing other events on. The container reads its text in Init and turns it into a
// code in PostInit, so the text must be loaded by then.
constexpr const char* kCamasFijas[] = {"ESCON_CAMA_SBE04_1", "ESCON_CAMA_SBE04_2", "ESCON_CAMA_SBE04_3",
                                       "ESCON_CAMA_SBE04_4"};
constexpr int32_t kTipoVolumenPoligonal = 3;
constexpr float kAlturaCama = 30.0f;
constexpr uint32_t kFlagCuadricula = 0x10;

} // namespace

int ComporEsconditeFosa::SetBicho(Bicho* dueno) {
    if (int r = ComporEscondite::SetBicho(dueno)) return r;
    if (dueno) dueno->flagsB |= kFlagsFosa;
    return 0;
}

void ComporEsconditeFosa::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento != kEventoImpacto) {
        ComporEscondite::Mensaje(evento, parametro);
        return;
    }
    if (const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro)) gestor.lista.RepartoImpacto(*m);
}

void ComporEsconditeFosa::Update() {
    if (!activa || !bicho) return;
    // A record at 0 goes on the tick after it ran out.
    std::erase_if(datos.pendientes, [](DatosEscondite::Pendiente& p) {
        // An entry starting at 30 reaches 0 on the 30th update and is removed on the 31st, one
        // later than in the base class.
        if (p.ticks <= 0) return true;
        p.ticks--;
        return false;
    });
    const ContadoresBicho* c = bicho->contadores;
    // Unlike the base version, this does not look at the occupants: a recent entry or the one
    // counter is enough to stay listed.
    if (datos.pendientes.empty() && !(c && c->HasC())) SaleDeListas();
}

bool ComporEsconditeFosa::IsCamaFija(const char* token) {
    if (!token) return false;
    for (const char* n : kCamasFijas)
        if (std::strcmp(n, token) == 0) return true;
    return false;
}

void ComporEsconditeFosa::AjustaZonaCama() {
    if (!bicho || !IsCamaFija(bicho->GetNombreToken())) return;
    // A zone that is already polygonal is kept, so calling this again after a load does not
    // rebuild it.
    if (bicho->zonaSeleccion && bicho->zonaSeleccion->GetTipo() == kTipoVolumenPoligonal) return;
    if (bicho->SetZonaSeleccionDescr(kAlturaCama, "0 40 -40 40 -40 -40 0 -40") == 0) bicho->UpdateZonaSeleccion();
}

void ComporEsconditeFosa::PostInit() {
    ComporEscondite::PostInit();
    AjustaZonaCama();
}

// Loading repeats the zone steps of PostInit, after the passenger list has resolved its
// references.
void ComporEsconditeFosa::PostCargaPartida() {
    gestor.lista.ResuelveReferencias();
    if (bicho) bicho->UpdateZonaSeleccion();
    AjustaZonaCama();
}

bool HayOcupanteDeOtroBando(const Bicho* b, int32_t bando) {
    return Escondite::HayOcupanteAjenoTipo(b, ComporEsconditeFosa::kTipoFosa, bando);
}

ComporArmario::~ComporArmario() {
    if (activo) ComporArmario::Libera();
    DestroyBase();
}

int ComporArmario::Init(NodoMsb* p) {
    // Cleared before the base call, so a failed Init leaves an empty text and not the previous
    // one.
    std::memset(texto, 0, sizeof texto);
    if (int r = Compor::Init(p)) return r;
    if (p) p->GetCadenaTag("TOOLTIP", texto, sizeof texto, "");
    return 0;
}

int ComporArmario::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipoArmario;
    dueno->datosTipo = &datos;
    dueno->flagsA |= kFlagCuadricula;
    return 0;
}

void ComporArmario::QuitaBicho() {
    if (bicho && bicho->datosTipo == &datos) bicho->tipo = 0, bicho->datosTipo = nullptr;
    Compor::QuitaBicho();
}

uint32_t ComporArmario::CodigoTexto(const char* t) {
    uint32_t c = 0;
    // "AB" gives 0x41420000: missing characters leave zero bytes, and a null text gives 0. The
    // uint8_t cast stops characters above 127 from spreading their sign into the higher bytes.
    for (int i = 0; i < 4 && t && t[i]; i++) c |= uint32_t(uint8_t(t[i])) << (24 - 8 * i);
    return c;
}

void ComporArmario::PostInit() {
    if (!bicho) return;
    bicho->UpdateZonaSeleccion();
    // An empty text leaves the entity's existing help code alone.
    if (texto[0]) bicho->codigoAyuda = CodigoTexto(texto);
}

int ComporArmario::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 0;
    if (!AbreBloque(grabar, s, resultado, [this] { std::memset(texto, 0, sizeof texto); })) return resultado;
    s->Serializa(grabar, texto, sizeof texto);
    if (s->HayError()) return 1;
    // The bytes come raw from the stream and may lack a terminator, which CodigoTexto relies on to
    // stop at the end of a short text.
    texto[kLongTexto - 1] = 0;
    if (!grabar && bicho) bicho->tipo = kTipoArmario, bicho->datosTipo = &datos;
    return 0;
}
