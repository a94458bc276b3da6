// The script compiler's literal and operator routines.
#include "Juego/Mision/LiteralesScript.h"

#include "Juego/Scripts/TablaOperadores.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

namespace {

enum : int32_t { NUMERO = 2, ANGULO = 3, POSXYZESC = 4, POSPREDEF = 5, BOOL = 7, MIEMBRO = 9, CADENA = 1 };

struct Funcion {
    const char* nombre;
    int32_t resultado;
};
const Funcion kFunciones[FuncionInterna::kNumFunciones] = {
    {"GetPosDisparo", POSXYZESC},
    {"GetNumPosPredefLibreUOcupada", NUMERO},
    {"GetOcupantePosPredef", MIEMBRO},
    {"GetNumGrupo", NUMERO},
    {"GetNumScript", NUMERO},
    {"GetGrupoDeMiembro", NUMERO},
    {"GetAnguloEntrePos", ANGULO},
    {"GetAnguloEntreMiembros", ANGULO},
    {"GetPosBicho", POSXYZESC},
    {"GetPosMiembro", POSXYZESC},
    {"GetMiembroMasCercanoAMiembro", MIEMBRO},
    {"GetNPosMasCercanaAMiembro", NUMERO},
    {"GetNumEscenario", NUMERO},
    {"GetNombreEscenario", CADENA},
    {"GetNumEscenarioPos", NUMERO},
    {"GetNumZona", NUMERO},
    {"IsMiembroEnZona", BOOL},
    {"IsBichoEnZona", BOOL},
    {"IsBichoEnZonaInt", BOOL},
    {"EstaDisponibleParaScript", BOOL},
    {"GetAngPosPredefMiembro", ANGULO},
    {"GetAngMiembro", ANGULO},
    {"GetCantElementosLista", ANGULO},
    {"GetIndiceCadena", NUMERO},
    {"EstaMiembroEnZonaIntSz", BOOL},
    {"GetLongLista", NUMERO},
    {"GetPosPredefMiembro", POSPREDEF},
    {"GetTokenNodoInvasionMasCercano", CADENA},
    {"GetDificultad", NUMERO},
};

// A bare word's text; null for a list or an empty node.
const char* Palabra(const NodoMsb* n) {
    if (!n || n->GetNumElementos() > 0) return nullptr;
    const char* t = n->GetCadena();
    return t && t[0] ? t : nullptr;
}

bool EmpiezaPor(const NodoMsb* n, char c) {
    const char* t = Palabra(n);
    return t && t[0] == c;
}

bool EsPalabra(const NodoMsb* n, const char* a, const char* b) {
    const char* t = Palabra(n);
    return t && (std::strcmp(t, a) == 0 || std::strcmp(t, b) == 0);
}

bool EsOperador(const NodoMsb* n) { return Palabra(n) && TablaOperadores::EsOperador(n); }

} // namespace

int32_t GetOperadorDeToken(int32_t tipoLista) { return GetTipoElemento(tipoLista); }

bool IsLiteralCadena(const NodoMsb* n) { return EmpiezaPor(n, '$'); }

bool IsLiteralPosicion(const NodoMsb* n) {
    return n && n->GetNumElementos() == 4 && EmpiezaPor(n->GetElemento(0), '$') &&
           EsPalabra(n->GetElemento(1), "{", "{{") && EsPalabra(n->GetElemento(3), "}", "}}");
}

bool IsLiteralPar(const NodoMsb* n) { return n && n->GetNumElementos() == 2 && EmpiezaPor(n->GetElemento(0), '%'); }

bool ParseCondicion(const NodoMsb* n) {
    if (!n) return false;
    const int32_t k = n->GetNumElementos();
    return (k == 2 && EsOperador(n->GetElemento(0))) || (k == 3 && EsOperador(n->GetElemento(1)));
}

bool GetNombreVariable(const NodoMsb* n, char (&nombre)[32]) {
    const NodoMsb* v = IsLiteralPosicion(n) ? n->GetElemento(0) : n;
    if (!EmpiezaPor(v, '$')) return false;
    std::strncpy(nombre, Palabra(v) + 1, sizeof nombre - 1);
    nombre[sizeof nombre - 1] = 0;
    return true;
}

int32_t FuncionInterna::FindPorNombre(const char* nombre) {
    if (!nombre) return -1;
    for (int32_t i = 0; i < kNumFunciones; i++)
        if (IgualTextoSinCaso(nombre, kFunciones[i].nombre)) return i;
    return -1;
}

int32_t FuncionInterna::GetDato(int32_t id) { return id >= 0 && id < kNumFunciones ? kFunciones[id].resultado : -1; }
