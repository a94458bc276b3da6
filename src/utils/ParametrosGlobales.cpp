// Global parameters.
#include "utils/ParametrosGlobales.h"

#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/RegistroLecturas.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>

// Copies tuning values out of one structured-text document into plain members and two tables, then
// answers look-ups from those copies. The kCampos table ties a section and key to a member, and
// the same rows drive clearing, loading and GetInt. Reload is the full cycle: it empties the
// tables, zeroes the fields and only then calls Load, which clears nothing that the document
// leaves out. The typed getters go through Busca, which reports an absent name once, and fall back
// to the caller's default.
ParametrosGlobales* g_ParametrosGlobales = nullptr;

namespace {

// One of the two member pointers is set in each row and the other is null. Readers test entero
// first and take booleano otherwise, so a row with both null would write through a null member
// pointer.
struct CampoFijo {
    const char* seccion;
    const char* clave;
    int32_t ParametrosGlobales::*entero;
    bool ParametrosGlobales::*booleano;
};

using PG = ParametrosGlobales;
// The fixed fields in reading order.
const CampoFijo kCampos[] = {
    {"RED", "TICKS_COLCHON_RED_LOCAL", &PG::ticksColchonRedLocal, nullptr},
    {"RED", "TICKS_COLCHON_RED_REMOTA", &PG::ticksColchonRedRemota, nullptr},
    {"MOTOR_PEATON", "ESQUIVAR_PEATONES", nullptr, &PG::esquivarPeatones},
    {"COMPOR", "TEATRILLO", nullptr, &PG::teatrillo},
    {"COMPOR", "ALEMANES_ESCANEAN", nullptr, &PG::alemanesEscanean},
    {"COMPOR", "ARMA_VIRTUAL", nullptr, &PG::armaVirtual},
    {"COMPOR", "UNIFORME_VIRTUAL", nullptr, &PG::uniformeVirtual},
    {"COMPOR", "ACUBIERTO", nullptr, &PG::aCubierto},
    {"GESTOR_APLICACION", "TIMERLANZARROLLINGDEMO", &PG::timerLanzarRollingDemo, nullptr},
    {"GESTOR_APLICACION", "INTERFAZ_CONSOLAS", nullptr, &PG::interfazConsolas},
    {"TICKS_ARMAMENTO", "PISTOLA_NUM_TICKS_RECARGANDO", &PG::pistolaTicksRecargando, nullptr},
    {"TICKS_ARMAMENTO", "RIFLE_NUM_TICKS_RECARGANDO", &PG::rifleTicksRecargando, nullptr},
    {"TICKS_ARMAMENTO", "PISTOLA_NUM_TICKS_PREPARANDO_APUNTAR_T_CORTO", &PG::pistolaTicksApuntarCorto, nullptr},
    {"TICKS_ARMAMENTO", "PISTOLA_NUM_TICKS_PREPARANDO_APUNTAR_T_MEDIO", &PG::pistolaTicksApuntarMedio, nullptr},
    {"TICKS_ARMAMENTO", "PISTOLA_NUM_TICKS_PREPARANDO_APUNTAR_T_LARGO", &PG::pistolaTicksApuntarLargo, nullptr},
    {"TICKS_ARMAMENTO", "RIFLE_NUM_TICKS_PREPARANDO_APUNTAR_T_CORTO", &PG::rifleTicksApuntarCorto, nullptr},
    {"TICKS_ARMAMENTO", "RIFLE_NUM_TICKS_PREPARANDO_APUNTAR_T_MEDIO", &PG::rifleTicksApuntarMedio, nullptr},
    {"TICKS_ARMAMENTO", "RIFLE_NUM_TICKS_PREPARANDO_APUNTAR_T_LARGO", &PG::rifleTicksApuntarLargo, nullptr},
    {"VISORES", "SCROLLENMARGENES", nullptr, &PG::scrollEnMargenes},
};

std::string TextoFloat(float v) {
    char t[32];
    // "%g" keeps six significant digits, so 0.1f reads as 0.1 in the warning and not as
    // 0.100000001.
    std::snprintf(t, sizeof t, "%g", double(v));
    return t;
}

// A node's text cut to "max" characters; empty for a record or a list.
std::string Texto(const NodoMsb* n, size_t max) {
    // A null node gives the same empty text as a node without one, so callers can pass on the
    // result of GetElemento untested.
    const char* t = n ? n->GetCadena() : nullptr;
    if (!t) return std::string();
    return std::string(t, strnlen(t, max));
}

} // namespace

// Only members with a row in kCampos are reset here. A new fixed field without a row would keep
// its old value across a Reload; cargado has none, so Reload resets it itself.
void ParametrosGlobales::Limpia() {
    for (const CampoFijo& c : kCampos) {
        if (c.entero)
            this->*c.entero = 0;
        else
            this->*c.booleano = false;
    }
    radios_.clear();
    parametros_.clear();
}

int ParametrosGlobales::Reload(const char* nombre) {
    // Limpia empties the two tables as well, but only Free forgets the names already reported, so
    // a parameter still absent after a reload is reported again.
    Free();
    Limpia();
    cargado = false;
    std::string ruta = std::string("DATA\\") + (nombre ? nombre : "");
    int r = Load(ruta.c_str());
    // Load gives 0 for an absent file too, so the flag tells that a load has run, not that data
    // was found.
    if (r == 0) cargado = true;
    return r;
}

int ParametrosGlobales::Load(const char* ruta) {
    if (!g_ParserMsb) return 0;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta, nullptr);
    if (!doc) return 0;
    const NodoMsb* raiz = doc->GetRaiz();
    if (raiz) {
        for (const CampoFijo& c : kCampos) {
            const NodoMsb* s = raiz->FindTag(c.seccion);
            // A section the document lacks leaves its fields as they were, which after Limpia
            // means 0 or false.
            if (!s) continue;
            if (c.entero)
                this->*c.entero = s->GetIntTagEx(c.clave, nullptr, 0);
            else
                this->*c.booleano = s->GetBoolTagEx(c.clave, nullptr, false);
        }
        const NodoMsb* sonidos = raiz->FindTag("SONIDOS_LOGICOS");
        const NodoMsb* info = sonidos ? sonidos->FindTag("INFO_RADIO") : nullptr;
        if (info) {
            // A negative count would become a huge size_t, hence the floor at 0. The table is
            // sized at once so that an index here equals the position in the document; an entry
            // that is not a pair keeps code 0 and value 0.
            radios_.assign(size_t(std::max(0, info->GetNumElementos())), RadioRuido());
            for (size_t i = 0; i < radios_.size(); ++i) {
                const NodoMsb* par = info->GetElemento(int32_t(i));
                if (!par || par->GetNumElementos() != 2) continue;
                // The cut at 9 leaves room to notice a code that is too long: "PASOS" arrives with
                // 5 characters and is replaced by "____", where a cut at 4 would have let it
                // through as "PASO". The radius is stored either way.
                std::string codigo = Texto(par->GetElemento(0), 9);
                radios_[i].codigo = IdCadena(codigo.size() == 4 ? codigo.c_str() : "____");
                radios_[i].valor = par->GetElemento(1) ? par->GetElemento(1)->GetInt() : 0;
            }
        }
        const NodoMsb* nombrados = raiz->FindTag("DATOS_POR_NOMBRE");
        if (nombrados && nombrados->GetNumElementos() > 0) {
            // Elements that are not triples keep their place with an empty name, so the indices
            // still follow the document.
            parametros_.assign(size_t(nombrados->GetNumElementos()), ParametroNombrado());
            for (size_t i = 0; i < parametros_.size(); ++i) {
                const NodoMsb* t = nombrados->GetElemento(int32_t(i));
                if (!t || t->GetNumElementos() != 3) continue;
                ParametroNombrado& p = parametros_[i];
                const NodoMsb* valor = t->GetElemento(2);
                p.nombre = Texto(t->GetElemento(0), kMaxTexto);
                std::string tipo = Texto(t->GetElemento(1), 15);
                // With a type word that matches none of the four, the entry keeps its name but
                // stays PARAM_NINGUNO: it can be found, yet the typed getters answer with their
                // default.
                if (IgualTextoSinCaso(tipo.c_str(), "INT")) {
                    p.tipo = PARAM_INT;
                    p.valorInt = valor->GetInt();
                } else if (IgualTextoSinCaso(tipo.c_str(), "FLOAT")) {
                    p.tipo = PARAM_FLOAT;
                    p.valorFloat = valor->GetFloat();
                } else if (IgualTextoSinCaso(tipo.c_str(), "STR")) {
                    p.tipo = PARAM_STR;
                    p.texto = Texto(valor, kMaxTexto);
                } else if (IgualTextoSinCaso(tipo.c_str(), "BOOL")) {
                    p.tipo = PARAM_BOOL;
                    p.valorBool = valor->GetBool();
                }
            }
        }
    }
    // Everything needed has been copied by now. A new early return above would have to free the
    // document too, or it would go on holding one of the parser's few slots.
    g_ParserMsb->FreeDocumento(doc);
    return 0;
}

// The fixed fields are left alone; Limpia resets those.
void ParametrosGlobales::Free() {
    radios_.clear();
    parametros_.clear();
    avisados_.clear();
}

int32_t ParametrosGlobales::FindParametro(const char* nombre) const {
    if (!nombre) return -1;
    // The scan stops at the first match, so of two entries with the same name the later one is
    // hidden. Empty names are skipped, otherwise a search for "" would hit a malformed entry.
    for (size_t i = 0; i < parametros_.size(); ++i)
        if (!parametros_[i].nombre.empty() && IgualTextoSinCaso(parametros_[i].nombre.c_str(), nombre)) {
            AnotaLectura(LECTURA_PARAMETRO, nombre, true);
            return int32_t(i);
        }
    AnotaLectura(LECTURA_PARAMETRO, nombre, false);
    return -1;
}

void ParametrosGlobales::AvisaAusente(const char* nombre, const std::string& porDefecto) const {
    if (!nombre) return;
    // Names are found without regard to case, so they are named once that way too.
    std::string clave = nombre;
    for (char& c : clave) c = MayusculaAscii(c);
    // insert reports false for a name already in the set, which silences repeats.
    if (!avisados_.insert(clave).second) return;
    std::fprintf(stderr, "kstv2: global parameter %s is missing from DATA\\PARGLOBAL.DAT; using %s\n", nombre,
                 porDefecto.c_str());
}

// The named parameter, or null with the name reported once when it is absent.
const ParametroNombrado* ParametrosGlobales::Busca(const char* nombre, const std::string& porDefecto) const {
    // A miss travels as -1, which GetParametro turns into null. An entry of the wrong type is not
    // null and so causes no warning.
    const ParametroNombrado* p = GetParametro(FindParametro(nombre));
    if (!p) AvisaAusente(nombre, porDefecto);
    return p;
}

// The pointer leads into the vector and is good only until the tables are next cleared or loaded.
const ParametroNombrado* ParametrosGlobales::GetParametro(int32_t indice) const {
    return indice >= 0 && size_t(indice) < parametros_.size() ? &parametros_[size_t(indice)] : nullptr;
}

int32_t ParametrosGlobales::GetParametroInt(const char* nombre, int32_t porDefecto) const {
    const ParametroNombrado* p = Busca(nombre, std::to_string(porDefecto));
    // No conversion between types: a FLOAT entry of 2.5 asked for here with default 7 gives 7, not
    // 2.
    return p && p->tipo == PARAM_INT ? p->valorInt : porDefecto;
}

float ParametrosGlobales::GetParametroFloat(const char* nombre, float porDefecto) const {
    const ParametroNombrado* p = Busca(nombre, TextoFloat(porDefecto));
    return p && p->tipo == PARAM_FLOAT ? p->valorFloat : porDefecto;
}

bool ParametrosGlobales::GetParametroBool(const char* nombre, bool porDefecto) const {
    const ParametroNombrado* p = Busca(nombre, porDefecto ? "1" : "0");
    return p && p->tipo == PARAM_BOOL ? p->valorBool : porDefecto;
}

const char* ParametrosGlobales::GetParametroCadena(const char* nombre, const char* porDefecto) const {
    const ParametroNombrado* p = Busca(nombre, std::string("\"") + (porDefecto ? porDefecto : "") + "\"");
    // The result is either text owned by the table, which dies with the next Free or Reload, or
    // the caller's own default, which may be null.
    return p && p->tipo == PARAM_STR ? p->texto.c_str() : porDefecto;
}

int32_t ParametrosGlobales::GetInt(const char* seccion, const char* clave, int32_t porDefecto) const {
    if (seccion && clave) {
        for (const CampoFijo& c : kCampos) {
            // Section and key must match exactly, letter case included, unlike the names of the
            // named parameters.
            if (std::strcmp(c.seccion, seccion) != 0 || std::strcmp(c.clave, clave) != 0) continue;
            // A fixed field answers even when it is 0, so the default plays no part here; a
            // boolean comes back as 0 or 1.
            return c.entero ? this->*c.entero : int32_t(this->*c.booleano);
        }
    }
    // The section is dropped at this point: only the key counts among the named parameters.
    return GetParametroInt(clave, porDefecto);
}
