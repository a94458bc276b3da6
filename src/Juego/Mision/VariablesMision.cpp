// The mission's named typed variables.
#include "Juego/Mision/VariablesMision.h"

#include "Juego/Mision/GrabacionMision.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

using namespace grabacion_mision;

namespace {
// Keeps a mission's variables in one flat list, filled from mission nodes or from a saved stream
// and looked up by name. Load asks GetTipo which kind of value to read for an entry, and Serializa
// walks the same fields in the same order for writing and reading. GetIndice hands out list
// positions, so an index goes stale once Load, Libera or a reading Serializa replaces the list.
constexpr int32_t kMaxVariables = 65536;
const char* const kNombresTipo[] = {"INT", "FLOAT", "STR", "BOOL"};
} // namespace

// The position in kNombresTipo is the returned type, so that table must keep the order of the
// TIPO_ constants: "float" matches entry 1, which is TIPO_FLOAT.
int32_t VariablesMision::GetTipo(const char* nombre) {
    for (int32_t i = 0; i < 4; i++)
        if (IgualTextoSinCaso(nombre, kNombresTipo[i])) return i;
    return TIPO_DESCONOCIDO;
}

int VariablesMision::Load(const NodoMsb* nodo) {
    Libera();
    const int32_t n = nodo ? nodo->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        // A null element still adds a default entry of unknown type, so entry i of the list stays
        // matched to element i of the node.
        Variable v;
        if (const NodoMsb* e = nodo->GetElemento(i)) {
            char texto[256];
            e->GetCadenaTag("VAR", texto, sizeof texto, "");
            v.nombre = texto;
            e->GetCadenaTag("TIPO", texto, sizeof texto, "");
            v.tipo = GetTipo(texto);
            switch (v.tipo) {
                case TIPO_INT: v.entero = e->GetIntTag("VALOR", 0); break;
                case TIPO_FLOAT: v.real = e->GetFloatTag("VALOR", 0.0f); break;
                case TIPO_STR:
                    e->GetCadenaTag("VALOR", texto, sizeof texto, "");
                    v.texto = texto;
                    break;
                case TIPO_BOOL: v.booleano = e->GetBoolTag("VALOR", false) ? 1 : 0; break;
                default: break;
            }
        }
        variables.push_back(std::move(v));
    }
    cargado = 1;
    return 0;
}

void VariablesMision::Libera() {
    variables.clear();
    cargado = 0;
}

int32_t VariablesMision::GetIndice(const char* nombre) const {
    for (size_t i = 0; nombre && i < variables.size(); i++)
        if (IgualTextoSinCaso(variables[i].nombre.c_str(), nombre)) return int32_t(i);
    return -1;
}

int VariablesMision::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    Relleno(grabar, 3, s);
    uint32_t n = uint32_t(variables.size());
    // Each entry holds at least a presence word and its type.
    if (!Cuenta(grabar, s, n, 8, kMaxVariables)) return 1;
    const bool hay = Presencia(grabar, !variables.empty(), s);
    if (s->HayError()) return 1;
    // Sized before the loop, which fills these entries when reading and walks the existing ones
    // when writing.
    if (!grabar) variables.assign(hay ? n : 0, Variable{});
    for (Variable& v : variables) {
        if (SerializaTexto(grabar, v.nombre, s)) return 1;
        // The type precedes the value because a reader needs it to choose the branch; an unknown
        // type carries no value.
        s->SerializaInt32(grabar, v.tipo);
        switch (v.tipo) {
            case TIPO_INT: s->SerializaInt32(grabar, v.entero); break;
            case TIPO_FLOAT: s->SerializaFloat(grabar, v.real); break;
            case TIPO_STR:
                if (SerializaTexto(grabar, v.texto, s)) return 1;
                break;
            case TIPO_BOOL: s->SerializaUint8(grabar, v.booleano); break;
            default:
                if (!grabar) v.tipo = TIPO_DESCONOCIDO;
                break;
        }
        if (s->HayError()) return 1;
    }
    return s->HayError() ? 1 : 0;
}
