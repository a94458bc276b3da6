// Tools and lures: their marks on the owner, their few messages and their saved blocks.
#include "Juego/Comportamientos/ComporHerramientas.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

// --- ComporHerramienta ---

int ComporHerramienta::Init(NodoMsb* parametros) {
    // Clearing comes before the base call, so a second Init starts from empty words even when the
    // base then fails.
    LiberaPropia();
    return Compor::Init(parametros);
}

int ComporHerramienta::SetBicho(Bicho* dueno) { return ComporMarco::SetBicho(dueno); }

void ComporHerramienta::QuitaBicho() {
    // The type is erased only while the owner still carries this tool's data. The category bits
    // below go in either case, and both steps need bicho, so they come before the base call.
    if (bicho && bicho->datosTipo == &datos) bicho->tipo = 0;
    if (bicho) bicho->flagsC &= ~categoria_;
    ComporMarco::QuitaBicho();
}

// --- ComporSoplete ---

int ComporSoplete::Init(NodoMsb* parametros) {
    if (int r = ComporHerramienta::Init(parametros)) return r;
    // The uses are filled in after the parent's Init because that call clears the words.
    datos.palabras[0] = kUsos;
    return 0;
}

bool ComporSoplete::GetTextoInfo(char* texto, int32_t tamano) {
    if (!texto || tamano <= 0) return false;
    const int32_t usos = datos.palabras[0];
    const int n = std::snprintf(texto, size_t(tamano), "%s%d", usos < 2 ? kColorInfoAviso : kColorInfo, usos);
    // snprintf returns the length the whole text needs, without the terminator. A 6-character text
    // in a 6-byte buffer gives n = 6, is cut and answers false; it needs 7 bytes.
    return n >= 0 && n < tamano;
}

bool ComporSoplete::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datos.palabras[0]);
    // The word passes through one byte, so just its low 8 bits are saved: 300 would come back as
    // 44.
    uint8_t libre = uint8_t(datos.palabras[1]);
    s->SerializaUint8(grabar, libre);
    if (!grabar) datos.palabras[1] = libre;
    return !s->HayError();
}

// --- ComporDetector ---

int ComporDetector::Init(NodoMsb* parametros) {
    if (int r = ComporHerramienta::Init(parametros)) return r;
    const float radio =
        g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroFloat("RADIO_DETECTOR_MINAS", 0.0f) : 0.0f;
    // The word holds the float's bit pattern, not a rounded number: a radius of 2 is stored as the
    // bits of 4.0f. Read it through GetRadio2, never as an integer. Without global parameters the
    // reach is 0.
    datos.palabras[0] = std::bit_cast<int32_t>(radio * radio);
    return 0;
}

float ComporDetector::GetRadio2() const { return std::bit_cast<float>(datos.palabras[0]); }

bool ComporDetector::SerializaItems(int grabar, StreamGrabacion* s) {
    float radio2 = GetRadio2();
    s->SerializaFloat(grabar, radio2);
    // A reach that is no number, or negative, reads as none: the sweep then takes its default.
    if (!grabar) datos.palabras[0] = std::bit_cast<int32_t>(std::isfinite(radio2) && radio2 > 0 ? radio2 : 0.0f);
    return !s->HayError();
}

// --- ComporSilbato ---

int ComporSilbato::Init(NodoMsb* parametros) {
    LiberaPropia();
    if (int r = Compor::Init(parametros)) return r;
    // The name is read into a fixed 32-byte array, and the last byte is then forced to 0 so that
    // later lookups stop inside it.
    if (parametros) parametros->GetCadenaTag("PERRO", datosSilbato.tokenPerro, sizeof datosSilbato.tokenPerro, "");
    datosSilbato.tokenPerro[sizeof datosSilbato.tokenPerro - 1] = 0;
    return 0;
}

void ComporSilbato::QuitaBicho() {
    // The same release as ComporHerramienta's, repeated because this class keeps its own data type
    // and does not derive from that one.
    if (bicho && bicho->datosTipo == &datosSilbato) bicho->tipo = 0;
    if (bicho) bicho->flagsC &= ~GetCategoria();
    ComporMarco::QuitaBicho();
}

void ComporSilbato::PostCargaPartida() {
    // The lookup by name replaces whatever pointer was there, including the one read from the
    // save. Without a world or a name the dog is null.
    datosSilbato.perro = g_Mundo && datosSilbato.tokenPerro[0] ? g_Mundo->FindBicho(datosSilbato.tokenPerro) : nullptr;
}

bool ComporSilbato::SerializaItems(int grabar, StreamGrabacion* s) {
    if (SerializaRefBicho(grabar, datosSilbato.perro, s)) return false;
    // The whole 32-byte array is stored, not just the text. Loaded bytes may lack a terminator, so
    // the last one is set to 0 afterwards.
    s->Serializa(grabar, datosSilbato.tokenPerro, int32_t(sizeof datosSilbato.tokenPerro));
    if (!grabar) datosSilbato.tokenPerro[sizeof datosSilbato.tokenPerro - 1] = 0;
    return !s->HayError();
}

// --- ComporJeringuilla ---

int ComporJeringuilla::Init(NodoMsb* parametros) {
    if (int r = ComporHerramienta::Init(parametros)) return r;
    // The raw dose count is kept here; PostInit applies the stack rule to it later.
    datos.palabras[0] = parametros ? parametros->GetIntTag("NUMDOSIS", kDosis) : kDosis;
    return 0;
}

void ComporJeringuilla::PostInit() { datos.palabras[0] = AplicaReglaPila(datos.palabras[0], kTipo); }

char* ComporJeringuilla::GetNombreIcono(char* nombre) {
    // The caller's buffer must hold at least 8 bytes: seven letters and the terminator.
    if (nombre) std::strcpy(nombre, "CJering");
    return nombre;
}

bool ComporJeringuilla::GetTextoInfo(char* texto, int32_t tamano) {
    return TextoPila(texto, tamano, datos.palabras[0], GetMaxFusionables(kTipo));
}

bool ComporJeringuilla::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datos.palabras[0]);
    return !s->HayError();
}

// --- ComporComidaPeces ---

int ComporComidaPeces::Init(NodoMsb* parametros) {
    if (int r = ComporHerramienta::Init(parametros)) return r;
    const int32_t usos = parametros ? parametros->GetIntTag("NUM_USOS", 0) : 0;
    // A missing key reads as 0 and so becomes the unlimited value. That value is negative, which
    // Mensaje relies on to leave it alone.
    datos.palabras[0] = usos < 1 ? kIlimitada : usos;
    return 0;
}

void ComporComidaPeces::Mensaje(int32_t evento, intptr_t) {
    // The test above 0 does two jobs: an empty supply stays at 0 and the negative unlimited value
    // is never counted down. With 2 portions, three messages give 1, 0, 0.
    if (evento == kMsgRacion && datos.palabras[0] > 0) datos.palabras[0]--;
}

bool ComporComidaPeces::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datos.palabras[0]);
    return !s->HayError();
}

// --- ComporBotella ---

namespace {

constexpr uint32_t kAyudaBotella = uint32_t(IdCuatroLetras("TBOT"));
constexpr uint16_t kListasBotella = LISTA_SELE | LISTA_VISI;

} // namespace

int ComporBotella::Init(NodoMsb* parametros) {
    LiberaPropia();
    return Compor::Init(parametros);
}

bool ComporBotella::IsNarcotizada() const { return bicho && bicho->tipo == kTipoNarcotizada; }

int ComporBotella::SetBicho(Bicho* dueno) {
    const int r = ComporMarco::SetBicho(dueno);
    // The bottle has no item data, so the pointer is null and QuitaBicho has to recognise its
    // owner by type code instead.
    if (r == 0 && dueno) {
        dueno->tipo = kTipo;
        dueno->datosTipo = nullptr;
        dueno->flagsC |= kCategoria;
        dueno->flagsA |= kBitLanzable;
        dueno->flagsPercepcion2 |= kBitSenuelo;
        dueno->SetAnimacion2d("BASE");
    }
    idAyuda = idAyudaNarcotizada = kAyudaBotella;
    return r;
}

void ComporBotella::QuitaBicho() {
    if (bicho) {
        // Both codes are the bottle's own, since being drugged changes the type. Any other type is
        // left alone.
        if (bicho->tipo == kTipo || bicho->tipo == kTipoNarcotizada) bicho->tipo = 0;
        bicho->flagsC &= ~kCategoria;
        bicho->flagsA &= ~kBitLanzable;
        bicho->flagsPercepcion2 &= ~kBitSenuelo;
    }
    ComporMarco::QuitaBicho();
}

void ComporBotella::Update() {
    // A count of 0 means the bottle is not in flight. A count of 3 goes to 2, then 1, and on the
    // third tick reaches 0, when the bottle is shown and listed again.
    if (!bicho || cuentaVuelo <= 0) return;
    if (--cuentaVuelo > 0) return;
    bicho->SetVisible(true);
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, kListasBotella);
}

void ComporBotella::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    if (evento == MSG_DROGADO) {
        bicho->SetAnimacion2d("NARCOTIZADA");
        // The owner's type is the sole record of the drugged state: IsNarcotizada reads it, and
        // the help text and icon follow from that.
        bicho->tipo = kTipoNarcotizada;
        bicho->datosTipo = nullptr;
        return;
    }
    if (evento != MSG_LANZADO || !parametro) return;
    // For a throw the parameter carries the address of the launch record, which is read during
    // this call and not kept.
    const auto* r = reinterpret_cast<const RegistroLanzamiento*>(parametro);
    // The same list mask is used here and in Update, so the bottle returns to exactly the lists it
    // was taken from here.
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasBotella);
    cuentaVuelo = CuentaVueloSenuelo(*bicho, *r);
}

const char* ComporBotella::GetTextoAyuda() {
    if (!g_TablaCadenas) return nullptr;
    return g_TablaCadenas->GetCadena(IsNarcotizada() ? idAyudaNarcotizada : idAyuda);
}

char* ComporBotella::GetNombreIcono(char* nombre) {
    // The longer name needs a buffer of 20 bytes, terminator included.
    if (nombre) std::strcpy(nombre, IsNarcotizada() ? "CBotellaNarcotizada" : "CBotella");
    return nombre;
}

bool ComporBotella::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, idAyuda);
    s->SerializaUint32(grabar, idAyudaNarcotizada);
    s->SerializaInt32(grabar, cuentaVuelo);
    // A countdown below 0 cannot arise in play, as Update stops at 0, so a loaded one is refused.
    if (!grabar && cuentaVuelo < 0) return false;
    return !s->HayError();
}
