// The fence line, its reading, its marking and its saved fields.
#include "Juego/Comportamientos/ComporValla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Reads a fence's line and properties from the map, finds the floor polygon at its start and keeps
// the mark that messages leave on it. Init needs the world loaded, because both the scenario name
// and the polygon are looked up there. SetBicho then enters the owner in the scenario's fence
// list. The fence volume gets the line through a function pointer set during static
// initialisation, which reads the live fields of the behaviour.
bool RefSector(int grabar, PoligonoSuelo*& p, StreamGrabacion* s) { return SerializaRefSector(grabar, p, s) == 0; }

// The fence line as the fence volume reads it.
bool LeeLineaValla(const Bicho* b, LineaValla& l) {
    // The cast gives null for an entity with another behaviour or none; l is then left untouched.
    const auto* c = b ? dynamic_cast<const ComporValla*>(b->GetComportamiento()) : nullptr;
    if (!c) return false;
    for (int k = 0; k < 3; k++) l.p1[k] = c->posIni[k], l.p2[k] = c->posFin[k];
    l.altura = c->altura;
    return true;
}
// The comma expression installs the reader as a side effect of initialising this constant, whose
// own value nobody reads.
[[maybe_unused]] const bool kLineaValla = (Valla::leeLinea = &LeeLineaValla, true);

} // namespace

int ComporValla::Init(NodoMsb* parametros) {
    // Also clears sector, which the test at the end relies on to tell whether a polygon was found
    // this time.
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    if (!parametros) return 1;
    parametros->GetVector3Tag("POSINI", posIni[0], posIni[1], posIni[2], 0, 0, 0);
    parametros->GetVector3Tag("POSFIN", posFin[0], posFin[1], posFin[2], 0, 0, 0);
    char esc[32] = {};
    parametros->GetCadenaTag("ESC", esc, sizeof esc, "Desconocido");
    indiceEscenario = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
    parametros->GetCadenaTag("ABI", abi, kLargoAbi, "");
    altura = parametros->GetFloatTag("ALTURA", 0);
    holguraDerecha = parametros->GetFloatTag("HOLGURADERECHA", 0);
    holguraIzquierda = parametros->GetFloatTag("HOLGURAIZQUIERDA", 0);
    haciaDerecha = parametros->GetIntTag("HACIADERECHA", 1) != 0;
    haciaIzquierda = parametros->GetIntTag("HACIAIZQUIERDA", 1) != 0;
    especial = parametros->GetIntTag("ESPECIAL", 0) != 0;
    ::Sector* s = g_Mundo && indiceEscenario >= 0 ? g_Mundo->GetSector(uint32_t(indiceEscenario)) : nullptr;
    // The lookup with height comes first, to pick the right floor where several overlap; the plain
    // x, y lookup is the fallback.
    if (s && !(sector = s->FindPoligonoZ(posIni[0], posIni[1], posIni[2])))
        sector = s->FindPoligono(posIni[0], posIni[1]);
    if (!sector) return 1;
    activo = 1;
    return 0;
}

int ComporValla::SetBicho(Bicho* dueno) {
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = GetTipoDueno();
    dueno->datosTipo = GetDatosTipo();
    if (g_Mundo)
        if (Escenario* e = g_Mundo->GetEscenario(dueno->escenario)) e->AddValla(dueno);
    dueno->flagsB |= 0x100;
    return 0;
}

void ComporValla::QuitaBicho() {
    if (bicho) {
        bicho->flagsB &= ~0x100u;
        bicho->tipo = 0;
    }
    ComporMarco::QuitaBicho();
}

void ComporValla::LiberaPropia() {
    for (int k = 0; k < 3; k++) posIni[k] = posFin[k] = 0;
    indiceEscenario = 0;
    altura = holguraDerecha = holguraIzquierda = 0;
    // Both ways open, the same as the tag defaults in Init.
    haciaDerecha = haciaIzquierda = 1;
    marcada = especial = 0;
    sector = nullptr;
    fachada = nullptr;
    reservado = 0;
    std::memset(abi, 0, sizeof abi);
}

void ComporValla::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento == 51) {
        marcada = 1;
    } else if (evento == 6 && !marcada && parametro) {
        DatosOrden d;
        // For event 6 the parameter is a pointer to the order template; order types other than 8
        // and 9 leave the fence unmarked.
        const int32_t tipo = reinterpret_cast<const PlantillaOrden*>(parametro)->Get(d).tipo;
        if (tipo == 8 || tipo == 9) marcada = 1;
    }
}

bool ComporValla::SerializaItems(int grabar, StreamGrabacion* s) {
    // The first 47 bytes as the record lies: the line, scenario, height, clearances and side bytes.
    for (float& v : posIni) s->SerializaFloat(grabar, v);
    for (float& v : posFin) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, indiceEscenario);
    s->SerializaFloat(grabar, altura);
    s->SerializaFloat(grabar, holguraDerecha);
    s->SerializaUint8(grabar, haciaDerecha);
    // Three filler bytes keep the record's layout: the fields so far take 36 bytes, haciaDerecha
    // makes 37, and the filler puts holguraIzquierda at 40. The three side bytes then end at 47.
    uint8_t relleno[3] = {};
    s->Serializa(grabar, relleno, 3);
    s->SerializaFloat(grabar, holguraIzquierda);
    s->SerializaUint8(grabar, marcada);
    s->SerializaUint8(grabar, haciaIzquierda);
    s->SerializaUint8(grabar, especial);
    // The two helpers report in opposite ways: RefSector is true on success, SerializaRefFachada
    // nonzero on failure.
    if (s->HayError() || !RefSector(grabar, sector, s) || SerializaRefFachada(grabar, fachada, s)) return false;
    s->SerializaInt32(grabar, reservado);
    s->Serializa(grabar, abi, kLargoAbi);
    if (!grabar) abi[kLargoAbi - 1] = 0;
    return !s->HayError();
}
