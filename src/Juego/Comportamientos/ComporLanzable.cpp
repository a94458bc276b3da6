// Thrown items.
#include "Juego/Comportamientos/ComporLanzable.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacion.h"

#include <charconv>
#include <cmath>
#include <new>

namespace {

// Gives thrown items their flight and what follows it. ComporLanzable turns a launch record into a
// tick count, which the Update of the grenade, molotov and gas bomb runs down through Aterriza; on
// landing they start an interaction or create a new entity at the destination, then hand their own
// entity over for deletion. CreaBichoAterrizaje builds that entity by writing a text description,
// parsing it and loading the result. The smoke bomb here keeps just its unit count, and the
// tobacco counts its own flight and returns to the world's lists when it ends.
constexpr int32_t MSG_ENGANCHA_CABLE = 188;
constexpr int32_t MSG_CABLE_ENLAZADO = 189;
constexpr int32_t MSG_CABLE_DESENLAZADO = 190;
constexpr int32_t MSG_CABLE_TIRADO = 191;
// One tick per 30 units of distance, with the fraction dropped: 300 units take 10 ticks, 50 take 1
// and 20 take 0.
constexpr float kTicksPorUnidad = 0.033333335f;

// The names go into the description without quotes, so a space or a bracket in one would change
// how the text is parsed. Null and empty names are refused as well.
bool NombreAterrizajeValido(const char* t) {
    if (!t || !*t) return false;
    for (; *t; t++) {
        const char c = *t;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// std::to_chars ignores the locale, so the decimal mark is a point everywhere: 12.5 gives
// "12.500000".
std::string NumeroAterrizaje(float v) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0.000000");
}

void QuitaDeListasDeMano(Bicho* b) {
    if (b && g_Mundo) g_Mundo->QuitaBichoDeListas(b, LISTA_SELE | LISTA_VISI);
}

// The scenario's name as entity descriptions give it; the world's bare name list when no scenario
// manager is loaded.
const char* NombreEscenarioAterrizaje(int32_t i) {
    if (const char* n = g_Mundo->GetNombreEscenario(i)) return n;
    const auto& nombres = g_Mundo->nombresEscenarios;
    return i >= 0 && size_t(i) < nombres.size() ? nombres[size_t(i)].c_str() : nullptr;
}

} // namespace

// Returns an empty string if either name or the position cannot be used, and the caller takes that
// as failure. The radius and height serve both the collision and the selection cylinder. Radius,
// height and behaviour name are inserted unchecked, so callers must pass valid text.
std::string DescripcionAterrizaje(const char* token, const float pos[3], const char* escenario, const char* radio,
                                  const char* altura, const char* compor) {
    if (!NombreAterrizajeValido(token) || !NombreAterrizajeValido(escenario) || !pos) return {};
    std::string t = "   [    .TOKEN ";
    t += token;
    t += "    .POS [ .XYZ ( " + NumeroAterrizaje(pos[0]) + " " + NumeroAterrizaje(pos[1]) + " " +
         NumeroAterrizaje(pos[2]) + " ) .ESC ";
    t += escenario;
    t += std::string(" ]    .VOLCOLISION ( Cilindro [ .RADIO ") + radio + " .ALTURA " + altura + " ] )";
    t += "    .TIPOCOLISION ATRAVESABLE";
    t += std::string("    .ZONASELECCION ( Cilindro [ .RADIO ") + radio + " .ALTURA " + altura + " ] )";
    t += std::string("    .COMPORTAMIENTO ( ") + compor + " [ ] )  ] ";
    return t;
}

// Creates and registers an entity at the destination, or returns null with nothing added to the
// world. The scenario comes from the destination's polygon, not from the thrower.
Bicho* CreaBichoAterrizaje(const char* prefijo, const PosMundo& destino, const char* radio, const char* altura,
                           const char* compor, uint32_t listas) {
    if (!g_Mundo || !g_ParserMsb) return nullptr;
    char token[32] = {};
    GetGeneradorNombres().Genera(token, sizeof token, prefijo);
    const float p[3] = {destino.x, destino.y, destino.z};
    const std::string texto = DescripcionAterrizaje(
        token, p, NombreEscenarioAterrizaje(GetEscenarioPoligono(destino.poligono)), radio, altura, compor);
    if (texto.empty()) return nullptr;
    DocumentoMsb* doc = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
    if (!doc || !doc->GetRaiz()) {
        if (doc) g_ParserMsb->FreeDocumento(doc);
        return nullptr;
    }
    auto* b = new (std::nothrow) Bicho;
    // A non-zero result from Load means failure. The entity is not in the world yet, so it can be
    // deleted here directly, and the document is freed on this path too.
    if (!b || b->Load(doc->GetRaiz())) {
        delete b;
        g_ParserMsb->FreeDocumento(doc);
        return nullptr;
    }
    b->Activa();
    g_Mundo->AddBicho(b);
    g_Mundo->AddBichoAListas(b, listas);
    g_ParserMsb->FreeDocumento(doc);
    return b;
}

// guardaPareja adds the partner to the saved block, and vueloMinimo makes a throw last at least
// one tick.
ComporLanzable::ComporLanzable(uint32_t tipo, bool guardaPareja, bool vueloMinimo)
    : ComporObjeto(FichaObjeto{tipo, CATEG_ARMA, 0}), guardaPareja_(guardaPareja), vueloMinimo_(vueloMinimo) {
    Limpia();
}

ComporLanzable::~ComporLanzable() { Limpia(); }

// The resting state is one unit and no thrower. Without a thrower Aterriza cannot report a
// landing.
void ComporLanzable::Limpia() {
    datos = DatosEspecificos();
    datos.palabras[0] = 1;
    lanzador = nullptr;
    destino = PosMundo();
    cuenta = 0;
    pareja = nullptr;
}

void ComporLanzable::Libera() {
    Limpia();
    ComporObjeto::Libera();
}

int ComporLanzable::Init(NodoMsb* parametros) {
    // The base's Init releases again: the keys are read after it.
    if (int r = Compor::Init(parametros)) return r;
    if (parametros) datos.palabras[0] = parametros->GetIntTag("NUMUNIDADES", 1);
    return 0;
}

void ComporLanzable::Lanza(const RegistroLanzamiento& r) {
    lanzador = r.lanzador;
    destino = PosMundo{r.pos[0], r.pos[1], r.pos[2], r.poligono};
    // With a target entity the flight time is measured to that entity, but the landing point stays
    // the position in the record.
    const float* mira = r.objetivo ? r.objetivo->pos : r.pos;
    float d = 0;
    // Without a thrower the distance stays 0.
    if (lanzador) {
        const float dx = mira[0] - lanzador->pos[0], dy = mira[1] - lanzador->pos[1], dz = mira[2] - lanzador->pos[2];
        d = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    const float ticks = d * kTicksPorUnidad;
    // A flight beyond the range of the count is cut, never undefined.
    cuenta = std::isfinite(ticks) && ticks < 2.0e9f ? int32_t(ticks) : 2000000000;
    if (vueloMinimo_ && cuenta == 0) cuenta = 1;
    // From the throw on, the item can no longer be found through the selection and visible lists.
    QuitaDeListasDeMano(bicho);
}

// Reports the landing on exactly one call per throw. With cuenta at 2 the calls return false,
// false, true; the count then rests at -1 and the answer stays false. It changes the count, so
// call it once per tick.
bool ComporLanzable::Aterriza() {
    const bool aterriza = lanzador && cuenta == 0;
    if (cuenta > -1) cuenta--;
    return aterriza;
}

void ComporLanzable::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento == MSG_LANZADO && parametro) Lanza(*reinterpret_cast<const RegistroLanzamiento*>(parametro));
}

int ComporLanzable::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    bool falla = SerializaRefBichoExistente(grabar, lanzador, s) != 0;
    falla = falla || SerializaPosMundo(grabar, destino, s) != 0;
    if (!falla) s->SerializaInt32(grabar, cuenta);
    // The partner is in the stream only for types built with guardaPareja. Changing that flag for
    // a type shifts the fields after it and breaks its existing saves.
    if (!falla && guardaPareja_) falla = SerializaRefBichoExistente(grabar, pareja, s) != 0;
    if (!falla) s->SerializaInt32(grabar, datos.palabras[0]);
    // A failed save or load leaves the item released, not half filled.
    if (falla || s->HayError()) {
        Libera();
        return 1;
    }
    if (!grabar && bicho) Marca(bicho);
    return 0;
}

ComporGranada::ComporGranada() : ComporLanzable(TPB_GRANADA, true, false) {}

// The interaction is 57 when the thrower stands in the scenario where the grenade lands and 59
// when it is another. The 0 is not reached from Update, because Aterriza requires a thrower.
int32_t ComporGranada::InteraccionAterrizaje() const {
    if (!lanzador) return 0;
    return lanzador->escenario == GetEscenarioPoligono(destino.poligono) ? 57 : 59;
}

void ComporGranada::Update() {
    if (!Aterriza()) return;
    const float p[3] = {destino.x, destino.y, destino.z};
    const int32_t columna = GetColumnaComando(GetIndiceComando(lanzador));
    StartInteraccionPos(InteraccionAterrizaje(), lanzador, p, GetEscenarioPoligono(destino.poligono), columna, 0, 1.0f);
    // The entity is handed to the world for deletion because this behaviour is still running its
    // Update.
    if (g_Mundo && bicho) g_Mundo->AddBichoABorrar(bicho);
}

void ComporGranada::Mensaje(int32_t evento, intptr_t parametro) {
    switch (evento) {
        case MSG_CABLE_ENLAZADO:
            // The previous partner is told before pareja is overwritten; in the other order the
            // message would go to the new one.
            if (pareja) pareja->NotifyEvento(MSG_ENGANCHA_CABLE, reinterpret_cast<intptr_t>(bicho));
            pareja = reinterpret_cast<Bicho*>(parametro);
            break;
        case MSG_CABLE_DESENLAZADO: pareja = nullptr; break;
        case MSG_CABLE_TIRADO:
            if (bicho) {
                // The pulled cable sets it off where the entity is. destino is not used because it
                // is filled by a throw or a load, and a wired grenade may have had neither.
                StartInteraccionZona(82, bicho->pos, GetEscenarioPoligono(bicho->poligono), 0, 0, 1.0f);
                QuitaDeListasDeMano(bicho);
                bicho->SetVisible(false);
            }
            break;
        default: ComporLanzable::Mensaje(evento, parametro); break;
    }
}

ComporMolotov::ComporMolotov() : ComporLanzable(TPB_MOLOTOV, false, false) {}

void ComporMolotov::Update() {
    if (!Aterriza()) return;
    // The molotov is removed below even if this creation fails. Its entity also joins the visible
    // list, which the gas one does not.
    CreaBichoAterrizaje("13VOTOLOMNOISOLPXE13", destino, "35", "20", "ComporExplosionMolotov",
                        LISTA_EJEC | LISTA_CHOC | LISTA_VISI);
    if (g_Mundo && bicho) g_Mundo->AddBichoABorrar(bicho);
}

// The last argument gives the gas bomb a flight of at least one tick, so even a throw at the
// thrower's feet does not land on the first Update.
ComporBombaGas::ComporBombaGas() : ComporLanzable(TPB_BOMBA_GAS, true, true) {}

void ComporBombaGas::Update() {
    if (!Aterriza()) return;
    CreaBichoAterrizaje("13SAGNOISOLPXE13", destino, "50", "50", "ComporExplosionGas", LISTA_EJEC | LISTA_CHOC);
    if (g_Mundo && bicho) g_Mundo->AddBichoABorrar(bicho);
}

ComporBombaHumo::ComporBombaHumo() : ComporObjeto(FichaObjeto{TPB_BOMBA_HUMO, CATEG_ARMA, 0}) { datos.palabras[0] = 1; }

// The count goes back to 1, not 0, to match the constructor and the default in Init.
void ComporBombaHumo::Libera() {
    datos = DatosEspecificos();
    datos.palabras[0] = 1;
    ComporObjeto::Libera();
}

int ComporBombaHumo::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    if (parametros) datos.palabras[0] = parametros->GetIntTag("NUMUNIDADES", 1);
    return 0;
}

int ComporBombaHumo::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] {
            datos = DatosEspecificos();
            datos.palabras[0] = 1;
        }))
        return r;
    s->SerializaInt32(grabar, datos.palabras[0]);
    if (s->HayError()) {
        Libera();
        return 1;
    }
    if (!grabar && bicho) Marca(bicho);
    return 0;
}

// Works out the flight ticks of a decoy. With no thrower the distance is 0 and the result is 1. It
// never returns 0, because ComporTabaco reads a count of 0 as not flying and would not put the
// item back in the lists.
int32_t CuentaVueloSenuelo(const Bicho& senuelo, const RegistroLanzamiento& r) {
    const float* desde = r.lanzador ? r.lanzador->pos : r.pos;
    // Thrown through a window, the flight starts at the window's other side.
    if (r.lanzador && r.lanzador->escenario != senuelo.escenario && r.lanzador->ventana &&
        r.lanzador->ventana->GetComportamiento())
        if (const Bicho* otra = r.lanzador->ventana->GetComportamiento()->GetBichoPareja()) desde = otra->pos;
    const float dx = r.pos[0] - desde[0], dy = r.pos[1] - desde[1], dz = r.pos[2] - desde[2];
    const float ticks = std::sqrt(dx * dx + dy * dy + dz * dz) * kTicksPorUnidad;
    // A flight beyond the count's range is cut, never undefined.
    const int32_t cuenta = std::isfinite(ticks) && ticks < 2.0e9f ? int32_t(ticks) : 2000000000;
    return cuenta == 0 ? 1 : cuenta;
}

ComporTabaco::ComporTabaco() : ComporObjeto(FichaObjeto{TPB_TABACO, CATEG_TABACO, 1, -1, 0x1000000}) {}

ComporTabaco::~ComporTabaco() { Limpia(); }

Bicho* ComporTabaco::GetReclamante() const { return GetObjetivo<Bicho>(reclamante); }

// Clears the reference and the count but not the claimed bit, which lives in the entity:
// QuitaBicho, kMsgLibre and Serializa take care of that one.
void ComporTabaco::Limpia() {
    RefSegura::Reset(&reclamante);
    cuentaVuelo = 0;
}

void ComporTabaco::Libera() {
    Limpia();
    ComporObjeto::Libera();
}

int ComporTabaco::Init(NodoMsb* parametros) {
    Limpia();
    // The base's Init releases again: the keys are read after it.
    if (int r = Compor::Init(parametros)) return r;
    datos = DatosEspecificos();
    datos.palabras[0] = parametros ? parametros->GetIntTag("NUMCIGARROS", 0) : 0;
    datos.palabras[1] = parametros ? parametros->GetIntTag("NUMUNIDADES", 1) : 1;
    return 0;
}

void ComporTabaco::QuitaBicho() {
    // The bit must be cleared before the base call, while bicho still points to the entity.
    if (bicho) bicho->flagsPercepcion2 &= ~kBitReclamado;
    RefSegura::Reset(&reclamante);
    ComporObjeto::QuitaBicho();
}

void ComporTabaco::Update() {
    // A count of 0 means at rest. From 2, the first tick leaves 1 and the second reaches 0 and
    // shows the item, so the code below runs once per throw.
    if (!bicho || cuentaVuelo <= 0) return;
    if (--cuentaVuelo > 0) return;
    bicho->SetVisible(true);
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_SELE | LISTA_VISI);
}

void ComporTabaco::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    switch (evento) {
        case MSG_LANZADO:
            if (!parametro) return;
            QuitaDeListasDeMano(bicho);
            cuentaVuelo = CuentaVueloSenuelo(*bicho, *reinterpret_cast<const RegistroLanzamiento*>(parametro));
            return;
        case kMsgReclamado:
            // The reference and the bit change together here and in kMsgLibre, so a check of the
            // bit agrees with GetReclamante as long as the claimant exists.
            RefSegura::Set(&reclamante, reinterpret_cast<Bicho*>(parametro));
            bicho->flagsPercepcion2 |= kBitReclamado;
            return;
        case kMsgLibre:
            RefSegura::Reset(&reclamante);
            bicho->flagsPercepcion2 &= ~kBitReclamado;
            return;
        default: return;
    }
}

int ComporTabaco::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] {
            datos = DatosEspecificos();
            Limpia();
        }))
        return r;
    s->SerializaInt32(grabar, datos.palabras[0]);
    s->SerializaInt32(grabar, datos.palabras[1]);
    const bool falla = SerializaRefSeguraBicho(grabar, reclamante, s) != 0;
    if (!falla) s->SerializaInt32(grabar, cuentaVuelo);
    // A negative count is refused on load, since the code here never produces one.
    if (falla || s->HayError() || (!grabar && cuentaVuelo < 0)) {
        Libera();
        return 1;
    }
    if (!grabar && bicho) {
        Marca(bicho);
        // The bit is worked out again from the loaded reference, and cleared when there is no
        // claimant, so that a stale bit in the entity cannot keep the tobacco claimed.
        if (GetReclamante())
            bicho->flagsPercepcion2 |= kBitReclamado;
        else
            bicho->flagsPercepcion2 &= ~kBitReclamado;
    }
    return 0;
}
