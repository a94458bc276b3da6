// Reading helpers of the script groups: conditions, flag names, positions and script references.
#include "Juego/Criaturas/LecturaScript.h"

#include "Juego/Criaturas/InstanciaScript.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/LiteralesScript.h"
#include "Juego/Scripts/Expresiones.h"
#include "Juego/Scripts/Variables.h"
#include "Juego/Scripts/Script.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>

namespace {

// The array index is the bit number: entry i names the flag 1u << i, so index 2 stands for 0x4,
// the value of SALIR_DEL_SITIO in the header. The order must follow those constants, because both
// the text output and the loader derive the bit from the position, and their loops run over
// exactly five entries.
constexpr const char* kNombresReactivos[5] = {"REACTIVO_VER_ENEMIGOS", "REACTIVO_OIR_SONIDOS", "SALIR_DEL_SITIO",
                                              "ATENDER_CADAVERES", "ATENDER_DISTRACCIONES"};

} // namespace

// The comparison is with one whole bit value, so a combination such as 0x3 matches no entry and
// gets the fallback text.
const char* NombreFlagReactivo(uint32_t bit) {
    for (uint32_t i = 0; i < 5; i++)
        if (bit == (1u << i)) return kNombresReactivos[i];
    return "DESCONOCIDO";
}

void TextoFlagsReactivos(uint32_t flags, std::string& texto, bool lineas) {
    texto.clear();
    // Bits above the fifth are skipped without a trace: flags of 0x20 alone leave the text empty
    // and end in the "no flag" message.
    for (uint32_t i = 0; i < 5; i++) {
        if (!(flags & (1u << i))) continue;
        texto += kNombresReactivos[i];
        texto += lineas ? '\n' : ' ';
    }
    // This message carries its own newline even when the caller asked for blanks as separators.
    if (texto.empty()) texto = "NINGUN FLAG\n";
}

// Bits are only added to the mask, so the caller must give it a starting value. A null or empty
// list leaves it as it was and counts as success.
int LoadFlagsReactivos(const NodoMsb* lista, uint32_t& mascara) {
    int r = 0;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        // The buffer is cleared for each element, so a null element is compared as an empty name,
        // matches nothing and makes the result 1.
        char nombre[64] = {};
        if (const NodoMsb* e = lista->GetElemento(i)) e->CopyCadena(nombre, sizeof nombre);
        bool hallado = false;
        for (uint32_t b = 0; b < 5 && !hallado; b++) {
            if (!IgualTextoSinCaso(nombre, kNombresReactivos[b])) continue;
            mascara |= 1u << b;
            hallado = true;
        }
        if (!hallado) r = 1;
    }
    return r;
}

const char* NombreEventoGrupo(uint32_t bit) { return bit == 1 ? "TODOS_MIEMBROS_MUERTOS" : "DESCONOCIDO"; }

bool TestNombreElemento(const NodoMsb* lista, int32_t i, const char* nombre) {
    // The index is checked against both ends before the element is fetched, which lets callers
    // probe a position without knowing the length of the list.
    const NodoMsb* e = lista && i >= 0 && i < lista->GetNumElementos() ? lista->GetElemento(i) : nullptr;
    if (!e || !nombre) return false;
    char texto[256] = {};
    e->CopyCadena(texto, sizeof texto);
    return IgualTextoSinCaso(texto, nombre);
}

// All bits of the mask must be set; extra ones do no harm. With a mask of 0x5, a state of 0x7
// passes and 0x4 does not. A zero mask is met by any group, while a null group never meets the
// condition.
bool CondicionGrupoFlags::Cumplida() const { return grupo && (grupo->flagsEstado & mascara) == mascara; }

int LoadFlagsNombres(const NodoMsb* lista, uint32_t& mascara, const char*, GrupoScript* grupo) {
    int r = 0;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        char nombre[256] = {};
        if (const NodoMsb* e = lista->GetElemento(i)) e->CopyCadena(nombre, sizeof nombre);
        // The built-in name is tested before the group is asked, so it resolves even with a null
        // group and takes precedence over a configurable flag of the same name.
        if (IgualTextoSinCaso(nombre, "TODOS_MIEMBROS_MUERTOS")) {
            mascara |= TODOS_MIEMBROS_MUERTOS;
            continue;
        }
        // A mask of zero is how an unknown name shows up here; it marks the result as failed but
        // the loop goes on.
        const uint32_t m = grupo ? grupo->GetMascaraFlag(nombre) : 0;
        if (m)
            mascara |= m;
        else
            r = 1;
    }
    return r;
}

int LoadCondicionGrupo(const NodoMsb* nodo, int flag, CondicionGrupo*& condicion, const char* nombre,
                       GrupoScript* grupo) {
    condicion = nullptr;
    const NodoMsb* lista = nodo && flag == 0 ? nodo->FindTag("CONDICION") : nodo;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    // A missing or empty list means "no condition" and is a success, so callers must be ready for
    // a null condition together with a 0 result.
    if (n == 0) return 0;
    if (TestNombreElemento(lista, 0, "EVENTO")) {
        auto* c = new CondicionGrupoEvento();
        // The new object is handed out before its operands are checked. The caller therefore has
        // to release it on a result of 1 as well, not just on success.
        condicion = c;
        if (n < 2) return 1;
        char texto[256] = {};
        if (const NodoMsb* e = lista->GetElemento(1)) e->CopyCadena(texto, sizeof texto);
        c->codigo = CodigoCuatro(texto);
        return 0;
    }
    if (TestNombreElemento(lista, 0, "FLAGS_GRUPO")) {
        auto* c = new CondicionGrupoFlags();
        condicion = c;
        if (n < 3) return 1;
        char texto[256] = {};
        if (const NodoMsb* e = lista->GetElemento(1)) e->CopyCadena(texto, sizeof texto);
        GestorGruposScript* gestor = GetGestorGruposScript();
        c->grupo = gestor ? gestor->GetGrupo(texto) : nullptr;
        if (!c->grupo) return 1;
        // The third element is itself a list of flag names. They are looked up in the group named
        // by the condition, which may differ from the group passed in by the caller.
        return LoadFlagsNombres(lista->GetElemento(2), c->mascara, nombre, c->grupo ? c->grupo : grupo);
    }
    return 1;
}

void LoadNombre32(const NodoMsb* nodo, char (&nombre)[32]) {
    if (!nodo) return;
    std::memset(nombre, 0, sizeof nombre);
    nodo->CopyCadena(nombre, int32_t(sizeof nombre));
    // The last byte is forced to zero so that the name ends inside its 32 bytes whatever the copy
    // left there.
    nombre[sizeof nombre - 1] = 0;
}

int LoadPosScript(const NodoMsb* nodo, int flag, float (&pos)[3], PoligonoSuelo*& poligono, const char*,
                  bool requerida) {
    const NodoMsb* lista = nodo && flag == 0 ? nodo->FindTag("POS") : nodo;
    if (!lista) {
        pos[0] = pos[1] = pos[2] = 0.0f;
        poligono = nullptr;
        return requerida ? 1 : 0;
    }
    // A list that is too short leaves the position and the polygon untouched, whereas a missing
    // list, handled above, clears both.
    if (lista->GetNumElementos() < 4) return requerida ? 1 : 0;
    for (int32_t i = 0; i < 3; i++) pos[i] = lista->GetElemento(i) ? lista->GetElemento(i)->GetFloat() : 0.0f;
    char escenario[256] = {};
    if (const NodoMsb* e = lista->GetElemento(3)) e->CopyCadena(escenario, sizeof escenario);
    const int32_t indice = g_Mundo ? g_Mundo->FindIndiceEscenario(escenario) : -1;
    Sector* sector = indice >= 0 ? g_Mundo->GetSector(uint32_t(indice)) : nullptr;
    // From here on a failure is reported even when the position is not required: an unknown
    // scenario or a point without a floor polygon gives 1. The coordinates have already been
    // written by then.
    if (!sector) return 1;
    poligono = sector->FindPoligonoZ(pos[0], pos[1], pos[2]);
    return poligono ? 0 : 1;
}

int LoadPosiciones(const NodoMsb* nodo, int flag, int32_t& num, EntradaNombre**& posiciones) {
    num = 0;
    posiciones = nullptr;
    const NodoMsb* lista = nodo && flag == 0 ? nodo->FindTag("POSICIONES") : nodo;
    if (!lista) return 1;
    const int32_t n = lista->GetNumElementos();
    // A node without elements still yields one entry, read from the node's own text in the loop
    // below.
    const int32_t total = n > 0 ? n : 1;
    GestorNombres* nombres = g_Mundo ? g_Mundo->GetGestorNombres() : nullptr;
    auto* tabla = new EntradaNombre*[size_t(total)];
    for (int32_t i = 0; i < total; i++) {
        char nombre[256] = {};
        const NodoMsb* e = n > 0 ? lista->GetElemento(i) : lista;
        if (e) e->CopyCadena(nombre, sizeof nombre);
        tabla[i] = nombres ? nombres->FindPorNombre(nombre) : nullptr;
        // Loading is all or nothing: one unresolved name frees the table, and the outputs keep the
        // zero and null set at the start. Without a world every lookup is null, so this path is
        // taken at the first name.
        if (!tabla[i]) {
            delete[] tabla;
            return 1;
        }
    }
    num = total;
    // The caller takes over the array and must free it with delete[]; the entries are pointers
    // obtained from the name manager, not objects allocated here.
    posiciones = tabla;
    return 0;
}

uint32_t CodigoCuatro(const char* texto) {
    uint32_t c = 0;
    if (!texto) return 0;
    // The first character is shifted by 24 bits, the next by 16, and so on; "AB" gives 0x41420000,
    // the unused low bytes staying zero. The cast to uint8_t keeps characters above 0x7F from
    // sign-extending into the other bytes.
    for (int i = 0; i < 4 && texto[i]; i++) c |= uint32_t(uint8_t(texto[i])) << (24 - 8 * i);
    return c;
}

int SerializaRefScript(Script*& script, int grabar, StreamGrabacion* s) {
    int32_t presente = script ? 1 : 0;
    s->SerializaInt32(grabar, presente);
    // The old pointer is dropped before anything else is read, so a load that stops early leaves
    // null rather than a stale script.
    if (!grabar) script = nullptr;
    if (!presente || s->HayError()) return s->HayError() ? 1 : 0;
    int32_t conGrupo = grabar && script->grupo ? 1 : 0;
    s->SerializaInt32(grabar, conGrupo);
    char grupo[256] = {};
    if (conGrupo) {
        if (grabar) std::snprintf(grupo, sizeof grupo, "%s", script->grupo->GetNombre());
        if (SerializaCadena(grabar, grupo, int32_t(sizeof grupo), s)) return 1;
    }
    // The index is written even without a group, as -1, so that saving and loading go through the
    // same sequence of fields.
    int32_t indice = grabar && script->grupo ? script->grupo->GetIndiceScript(script) : -1;
    s->SerializaInt32(grabar, indice);
    if (s->HayError()) return 1;
    if (!grabar && conGrupo) {
        GestorGruposScript* gestor = GetGestorGruposScript();
        GrupoScript* g = gestor ? gestor->GetGrupo(grupo) : nullptr;
        // The pointer is rebuilt from group name and index, so the groups must already be
        // registered when references are loaded. A group that is not found leaves null and still
        // returns 0, as does a reference saved without a group.
        script = g ? g->GetScript(indice) : nullptr;
    }
    return 0;
}

int SerializaRefsScript(ResultadoScript& resultado, int grabar, StreamGrabacion* s) {
    SerializaRefScript(resultado.programaActual, grabar, s);
    SerializaRefScript(resultado.programaAnterior, grabar, s);
    return 0;
}

int SerializaPasoScript(ResultadoScript& r, int grabar, StreamGrabacion* s) {
    // The block starts zeroed, so bytes 1 to 3, which no field uses, are saved as zeros.
    unsigned char bloque[16] = {};
    auto pon = [&bloque](int32_t desplazamiento, int32_t v) { std::memcpy(bloque + desplazamiento, &v, 4); };
    auto toma = [&bloque](int32_t desplazamiento) {
        int32_t v = 0;
        std::memcpy(&v, bloque + desplazamiento, 4);
        return v;
    };
    if (grabar) {
        bloque[0] = r.valido;
        pon(4, r.valorAnterior);
        pon(8, r.valorActual);
        pon(12, r.reservado);
    }
    s->Serializa(grabar, bloque, sizeof(bloque));
    // The stream is checked before the fields are copied out, so a failed read of the block leaves
    // the record's values unchanged.
    if (s->HayError()) return 1;
    if (!grabar) {
        r.valido = bloque[0];
        r.valorAnterior = toma(4);
        r.valorActual = toma(8);
        r.reservado = toma(12);
    }
    return SerializaRefsScript(r, grabar, s) || s->HayError() ? 1 : 0;
}

namespace {

// The type of the named variable of the operand; -1 without a table or such a variable.
int32_t TipoVariable(const NodoMsb* o, const Variables* v) {
    char nombre[32];
    if (!v || GetNombreVariable(IsLiteralPosicion(o) ? o->GetElemento(0) : o, nombre) != 0) return -1;
    return v->GetTipoNombre(nombre);
}

} // namespace

int32_t ResuelveValorScript(const NodoMsb* o, const Variables* v) {
    if (!o) return -1;
    // The value -1 means "not resolved yet" throughout; each later attempt runs only while the
    // type is still -1, so a variable wins over a built-in call, and both win over a condition.
    int32_t tipo = -1;
    if (IsLiteralCadena(o)) {
        tipo = TipoVariable(o, v);
    } else if (IsLiteralPosicion(o)) {
        const int32_t lista = TipoVariable(o, v);
        // The lookup gives the type of the list variable, which is then mapped to the type of its
        // elements; a failed lookup skips the mapping and stays -1.
        tipo = lista < 0 ? -1 : GetOperadorDeToken(lista);
    }
    if (tipo == -1 && IsLiteralPar(o)) {
        const NodoMsb* f = o->GetElemento(0);
        const char* nombre = f ? f->GetCadena() : nullptr;
        // The first character of the call's name is skipped, since the function table is searched
        // without it.
        const int32_t id = nombre ? FuncionInterna::FindPorNombre(nombre + 1) : -1;
        if (id != -1) tipo = TablaFuncionesInternas::GetTipoResultado(id);
    }
    if (tipo != -1) return tipo;
    constexpr int32_t kTipoBool = 7;
    // Conditions are tried before the two-element form, so a pair that parses as a condition is
    // typed 7 and its first element is not read as a type name.
    if (ParseCondicion(o)) return kTipoBool;
    if (o->GetNumElementos() == 2) {
        const NodoMsb* t = o->GetElemento(0);
        return t && t->GetCadena() ? GetTipoDato(t->GetCadena()) : -1;
    }
    return -1;
}
