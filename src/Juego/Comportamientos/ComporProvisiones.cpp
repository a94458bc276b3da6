// The counts of the food, drug and medicine stacks, their texts, drugging a crate of bottles and
// spending a first-aid dose.
#include "Juego/Comportamientos/ComporProvisiones.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps each stack's numbers in the data words of its item, so that the description, the stack
// rule, the info text and the saved form work on the same place. Init sets the words after the
// base Init succeeds, and where there is a PostInit it then applies the stack rule for the item's
// type. Messages change two of the items later: one drugs the crate of bottles, the other spends a
// first-aid dose. Loading refuses negative counts.
int32_t LeeEntero(const NodoMsb* p, const char* tag, int32_t porDefecto) {
    return p ? p->GetIntTag(tag, porDefecto) : porDefecto;
}

// Counts after the load: none may be negative.
bool CuentaValida(int32_t n) { return n >= 0; }

} // namespace

int ComporLataComida::Init(NodoMsb* parametros) {
    if (int r = ComporMarco::Init(parametros)) return r;
    datosLata.palabras[0] = LeeEntero(parametros, "NUMUNIDADES", 1);
    return 0;
}

void ComporLataComida::PostInit() { datosLata.palabras[0] = AplicaReglaPila(datosLata.palabras[0], 94); }

bool ComporLataComida::GetTextoInfo(char* texto, int32_t tamano) {
    return TextoPila(texto, tamano, datosLata.palabras[0], GetMaxFusionables(94));
}

bool ComporLataComida::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datosLata.palabras[0]);
    return !s->HayError() && CuentaValida(datosLata.palabras[0]);
}

int ComporNarcoticos::Init(NodoMsb* parametros) {
    if (int r = ComporMarco::Init(parametros)) return r;
    datosNarcoticos.palabras[0] = LeeEntero(parametros, "NUM_PASTILLAS", 3);
    datosNarcoticos.palabras[1] = 0;
    return 0;
}

bool ComporNarcoticos::GetTextoInfo(char* texto, int32_t tamano) {
    if (!texto || tamano <= 0) return false;
    const int32_t n = datosNarcoticos.palabras[0];
    const int r = std::snprintf(texto, size_t(tamano), "%s%d", n == 1 ? kColorInfoAviso : kColorInfo, n);
    // snprintf returns the length the whole text needs, so a text that was cut to fit answers
    // false.
    return r >= 0 && r < tamano;
}

bool ComporNarcoticos::SerializaItems(int grabar, StreamGrabacion* s) {
    // Only the low byte is saved, so after a load the rest of the word is zero.
    uint8_t usado = uint8_t(datosNarcoticos.palabras[1] & 0xff);
    s->SerializaInt32(grabar, datosNarcoticos.palabras[0]);
    s->SerializaUint8(grabar, usado);
    if (!grabar) datosNarcoticos.palabras[1] = usado;
    return !s->HayError() && CuentaValida(datosNarcoticos.palabras[0]);
}

int ComporCajaDeBotellas::Init(NodoMsb* parametros) {
    // Clearing first means a failed base Init leaves no drugged mark or event from before.
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    datosCaja.palabras[0] = 0;
    char id[32] = {};
    if (parametros) parametros->GetCadenaTag("EVENTO_AL_ENVENENARSE", id, int32_t(sizeof id), "");
    evento = IdCuatroLetras(id);
    return 0;
}

void ComporCajaDeBotellas::LiberaPropia() {
    datosCaja.palabras[0] = 0;
    evento = 0;
}

void ComporCajaDeBotellas::Mensaje(int32_t e, intptr_t parametro) {
    // Other events go to the base; the drugging one is handled here alone.
    if (e != kNarcotizada) {
        ComporMarco::Mensaje(e, parametro);
        return;
    }
    // Only the low byte changes: 0x500 becomes 0x501.
    datosCaja.palabras[0] = (datosCaja.palabras[0] & ~0xff) | 1;
    // There is no check for a crate already drugged, so each such message launches the event
    // again.
    if (evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(evento);
}

char* ComporCajaDeBotellas::GetNombreIcono(char* nombre) {
    // The caller's buffer must hold at least 27 characters, the longer name and its ending zero.
    if (nombre) std::strcpy(nombre, IsNarcotizada() ? "CCajaDeBotellasNarcotizada" : "CCajaDeBotellas");
    return nombre;
}

bool ComporCajaDeBotellas::SerializaItems(int grabar, StreamGrabacion* s) {
    uint8_t narcotizada = IsNarcotizada() ? 1 : 0;
    s->SerializaUint8(grabar, narcotizada);
    s->SerializaInt32(grabar, evento);
    // The whole word is replaced here, not just its low byte, and this happens before the value is
    // checked.
    if (!grabar) datosCaja.palabras[0] = narcotizada;
    return !s->HayError() && narcotizada <= 1;
}

int ComporAmpolla::Init(NodoMsb* parametros) {
    if (int r = ComporMarco::Init(parametros)) return r;
    datosAmpolla.palabras[0] = LeeEntero(parametros, "NUMUNIDADES", 1);
    // Two vials start with 6 doses.
    datosAmpolla.palabras[1] = datosAmpolla.palabras[0] * kDosisPorAmpolla;
    return 0;
}

void ComporAmpolla::PostInit() {
    int32_t& unidades = datosAmpolla.palabras[0];
    const int32_t antes = unidades;
    unidades = AplicaReglaPila(unidades, 82);
    // Doses are filled again only when the rule changed the vials, so otherwise a partly used vial
    // stays partly used. If 10 vials were cut to 4, their 30 doses would become 12.
    if (unidades != antes) datosAmpolla.palabras[1] = unidades * kDosisPorAmpolla;
}

bool ComporAmpolla::GetTextoInfo(char* texto, int32_t tamano) {
    return TextoPila(texto, tamano, datosAmpolla.palabras[0], GetMaxFusionables(82));
}

bool ComporAmpolla::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datosAmpolla.palabras[0]);
    s->SerializaInt32(grabar, datosAmpolla.palabras[1]);
    // Each count is checked alone; the doses are not compared with the vials.
    return !s->HayError() && CuentaValida(datosAmpolla.palabras[0]) && CuentaValida(datosAmpolla.palabras[1]);
}

int ComporBotiquin::Init(NodoMsb* parametros) {
    if (int r = ComporMarco::Init(parametros)) return r;
    int32_t& dosis = datosBotiquin.palabras[0];
    // The present count is the default, so a missing tag keeps it, and only a resulting 0 is
    // raised to 1.
    dosis = LeeEntero(parametros, "CANT_DE_DOSIS", dosis);
    if (dosis == 0) dosis = 1;
    return 0;
}

void ComporBotiquin::PostInit() { datosBotiquin.palabras[0] = AplicaReglaPila(datosBotiquin.palabras[0], 29); }

void ComporBotiquin::QuitaBicho() {
    // Done before the base call, while the owner and its data pointer can still be compared; an
    // entity holding other type data keeps its type.
    if (bicho && bicho->datosTipo == &datosBotiquin) bicho->tipo = 0;
    ComporMarco::QuitaBicho();
}

void ComporBotiquin::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento == kDosisUsada) {
        // The count stops at 0, where further uses change nothing, and the event does not go on to
        // the base.
        if (datosBotiquin.palabras[0] > 0) datosBotiquin.palabras[0]--;
        return;
    }
    ComporMarco::Mensaje(evento, parametro);
}

bool ComporBotiquin::GetTextoInfo(char* texto, int32_t tamano) {
    return TextoPila(texto, tamano, datosBotiquin.palabras[0], GetMaxFusionables(29));
}

bool ComporBotiquin::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datosBotiquin.palabras[0]);
    return !s->HayError() && CuentaValida(datosBotiquin.palabras[0]);
}
