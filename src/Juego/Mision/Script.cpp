// Stand-in script language: values, variable tables and program stepping.
#include "Juego/Mision/Script.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>

// Builds typed values, keeps them in tables of names and values held in parallel lists, and finds
// the statement a program should run next. Statements reach variables by index, so the order of
// declaration matters both to them and to a save, which stores no names. A table must already hold
// its declarations before loading: SerializaCabecera checks the count first, then Serializa fills
// the existing values in place. Stepping only chooses an index; carrying out the statement is left
// to the caller.
ValorProvisional ValorProvisional::Numero(int32_t n) {
    ValorProvisional v;
    v.entero = n;
    return v;
}

ValorProvisional ValorProvisional::Booleano(bool b) {
    ValorProvisional v;
    v.tipo = TDP_BOOLEANO;
    v.entero = b ? 1 : 0;
    return v;
}

ValorProvisional ValorProvisional::Texto(const char* t) {
    ValorProvisional v;
    v.tipo = TDP_CADENA;
    v.texto = t ? t : "";
    return v;
}

ValorProvisional ValorProvisional::Etiqueta(int32_t sentencia) {
    ValorProvisional v;
    v.tipo = TDP_ETIQUETA;
    v.entero = sentencia;
    return v;
}

ValorProvisional ValorProvisional::PosPredef(EntradaNombre* e) {
    ValorProvisional v;
    v.tipo = TDP_POSPREDEF;
    v.posPredef = e;
    return v;
}

ValorProvisional ValorProvisional::DeBicho(Bicho* b) {
    ValorProvisional v;
    v.tipo = TDP_BICHO;
    v.bicho = b;
    return v;
}

// A text gives the code of its first four characters and a reference only tells whether it is set.
// A point falls to the default and gives its integer field, not its coordinates.
int32_t ValorProvisional::GetPalabra() const {
    switch (tipo) {
        case TDP_POSPREDEF: return posPredef ? 1 : 0;
        case TDP_BICHO: return bicho ? 1 : 0;
        case TDP_CADENA: return int32_t(CodigoCuatro(texto.c_str()));
        default: return entero;
    }
}

// The type of this value decides what happens and the other's type is not checked; types other
// than text and number stay unchanged.
void ValorProvisional::Suma(const ValorProvisional& otro) {
    if (tipo == TDP_CADENA) {
        texto += otro.texto;
    } else if (tipo == TDP_NUMERO) {
        // The sum is made unsigned because signed overflow is undefined: 2147483647 plus 1 wraps
        // to -2147483648.
        entero = int32_t(uint32_t(entero) + uint32_t(otro.entero));
    }
}

void VariablesProvisionales::Init() {
    nombres.clear();
    valores.clear();
    padre = nullptr;
}

void VariablesProvisionales::Copia(const VariablesProvisionales& declaracion) {
    nombres = declaracion.nombres;
    valores = declaracion.valores;
    padre = declaracion.padre;
}

// A repeated name is accepted and gets its own index, but a search by name and the same type keeps
// finding the earlier one.
int32_t VariablesProvisionales::Add(const char* nombre, const ValorProvisional& inicial) {
    nombres.emplace_back(nombre ? nombre : "");
    valores.push_back(inicial);
    return int32_t(valores.size()) - 1;
}

int32_t VariablesProvisionales::FindIndiceTipo(const char* nombre, int32_t tipo) const {
    for (size_t i = 0; i < nombres.size(); i++) {
        // A match of name with the wrong type does not end the search. The values are indexed by
        // the position of the name, so both lists must have the same length.
        if (IgualTextoSinCaso(nombres[i].c_str(), nombre) && (tipo < 0 || valores[i].tipo == tipo)) return int32_t(i);
    }
    return -1;
}

int VariablesProvisionales::Valida() const { return nombres.size() == valores.size() ? 0 : 1; }

int VariablesProvisionales::SerializaCabecera(int grabar, StreamGrabacion* s) {
    int32_t n = GetNum();
    // On load the parent word is read only to keep the stream in step; the parent pointer stays as
    // Copia left it.
    int32_t conPadre = padre ? 1 : 0;
    s->SerializaInt32(grabar, n);
    s->SerializaInt32(grabar, conPadre);
    if (s->HayError()) return 1;
    if (n != GetNum()) {
        s->MarcaError("variables de script: el numero no es el declarado");
        return 1;
    }
    return 0;
}

int VariablesProvisionales::Serializa(int grabar, StreamGrabacion* s) {
    for (ValorProvisional& v : valores) {
        // The type goes through a local copy so that, on load, a mismatch is caught before any
        // field of the declared value is overwritten.
        int32_t tipo = v.tipo;
        s->SerializaInt32(grabar, tipo);
        if (tipo != v.tipo) {
            s->MarcaError("variables de script: tipo distinto del declarado");
            return 1;
        }
        // Every field is stored whatever the type, which gives all values the same sequence of
        // fields; changing this order breaks existing saves.
        s->SerializaInt32(grabar, v.entero);
        for (float& f : v.punto) s->SerializaFloat(grabar, f);
        if (SerializaRefSector(grabar, v.poligono, s)) return 1;
        // The save holds at most 255 characters of a text. The live text is replaced only on load,
        // so saving never shortens it.
        char texto[256] = {};
        std::snprintf(texto, sizeof(texto), "%s", v.texto.c_str());
        if (SerializaCadena(grabar, texto, int32_t(sizeof(texto)), s)) return 1;
        if (!grabar) v.texto = texto;
        if (SerializaRefNombreListaW(grabar, v.posPredef, s)) return 1;
        if (SerializaRefBicho(grabar, v.bicho, s)) return 1;
        if (SerializaNombreFijo(grabar, v.miembro.nombre, s)) return 1;
        s->SerializaInt32(grabar, v.miembro.clase);
        // The member reference can be resolved only now, once both its name and its class have
        // been read.
        if (!grabar) v.miembro.Resolve();
    }
    return s->HayError() ? 1 : 0;
}

// The class comes from ranges of codes, so the order of CodigoOrden matters: SETVAR (13) lies
// above FIN (12) and up to 34, hence immediate, while IRAPOS (37) is a wait.
int32_t ScriptProvisional::Add(int32_t codigo, std::vector<ValorProvisional> operandos) {
    SentenciaProvisional s;
    s.codigo = codigo;
    if (codigo == ORD_COMENTARIO)
        s.clase = CLASE_NO_EJECUTABLE;
    else if (codigo <= ORD_FIN)
        s.clase = CLASE_FLUJO;
    else if (codigo <= ORD_ACTIVA_FLAGS_GRUPO)
        s.clase = CLASE_INMEDIATA;
    else
        s.clase = CLASE_ESPERA;
    if (s.clase == CLASE_ESPERA && codigo != ORD_ENGANCHA_POSICION && codigo != ORD_SEGUIR_MAPA_INVASION) {
        s.flags |= FLAG_ORDEN_REPITE;
    }
    // Index -1 marks a literal; this list keeps the length of the operands because GetOperando
    // checks only the operands' size before reading both.
    s.variables.assign(operandos.size(), -1);
    s.operandos = std::move(operandos);
    sentencias.push_back(std::move(s));
    return int32_t(sentencias.size()) - 1;
}

void ScriptProvisional::SetOperandoVariable(int32_t s, int32_t i, int32_t v) {
    // A statement index outside the program makes at() throw. Designating operand 2 of a statement
    // without operands creates three, the first two being literal zeros.
    SentenciaProvisional& st = sentencias.at(size_t(s));
    if (size_t(i) >= st.operandos.size()) {
        st.operandos.resize(size_t(i) + 1);
        st.variables.resize(size_t(i) + 1, -1);
    }
    st.variables[size_t(i)] = v;
}

const SentenciaProvisional* ScriptProvisional::GetSentencia(int32_t i) const {
    return i >= 0 && i < GetNumSentencias() ? &sentencias[size_t(i)] : nullptr;
}

int32_t ScriptProvisional::GetNumOperandos(int32_t s) const {
    const SentenciaProvisional* st = GetSentencia(s);
    return st ? int32_t(st->operandos.size()) : 0;
}

int32_t ScriptProvisional::GetVariableOperando(int32_t s, int32_t i) const {
    const SentenciaProvisional* st = GetSentencia(s);
    if (!st || i < 0 || size_t(i) >= st->variables.size()) return -1;
    return st->variables[size_t(i)];
}

ValorProvisional ScriptProvisional::GetOperando(int32_t s, int32_t i, const VariablesProvisionales* v) const {
    const SentenciaProvisional* st = GetSentencia(s);
    if (!st || i < 0 || size_t(i) >= st->operandos.size()) return ValorProvisional();
    const int32_t var = st->variables[size_t(i)];
    // A variable hides the literal stored in the same slot; when its table is absent or too short
    // the result is an empty number, not that literal.
    if (var >= 0) {
        if (v && var < v->GetNum()) return v->valores[size_t(var)];
        return ValorProvisional();
    }
    return st->operandos[size_t(i)];
}

int32_t ScriptProvisional::FindEtiquetaDesde(int32_t i, const VariablesProvisionales* v) const {
    // Statement i itself is a candidate. In a program of comment, SETVAR and GOTO 0, starting at 2
    // jumps to 0, skips the comment and gives 1.
    const int32_t n = GetNumSentencias();
    if (n == 0) return 0;
    if (i < 0 || i >= n) i = 0;
    // A program that loops through flow alone has nothing to run.
    for (int32_t pasos = 0; pasos <= 2 * n; pasos++) {
        // Variables do not change during the walk, so a cycle without a stopping statement would
        // repeat forever; the step limit ends it. Two GOTOs aimed at each other use five steps and
        // give 2, the program's length.
        const SentenciaProvisional& st = sentencias[size_t(i)];
        if (st.codigo == ORD_FIN || st.clase == CLASE_INMEDIATA || st.clase == CLASE_ESPERA) return i;
        if (st.codigo == ORD_GOTO) {
            // A target outside the program restarts at statement 0, as does running past the last
            // statement.
            const int32_t destino = GetOperando(i, 0, v).entero;
            i = destino >= 0 && destino < n ? destino : 0;
        } else {
            i = i + 1 < n ? i + 1 : 0;
        }
    }
    return n;
}

int32_t ScriptProvisional::FindSiguienteEtiqueta(int32_t i, const VariablesProvisionales* v) const {
    const int32_t n = GetNumSentencias();
    // From the last statement, or from an index outside the program, the search begins again at 0.
    return FindEtiquetaDesde(i >= 0 && i < n - 1 ? i + 1 : 0, v);
}

bool ScriptProvisional::IsEtiqueta(int32_t i) const {
    const SentenciaProvisional* st = GetSentencia(i);
    // An index outside the program counts as its end, which covers the length returned when
    // nothing is executable.
    return !st || st->codigo == ORD_FIN;
}

void DeclaraVariablesInternas(VariablesProvisionales& v) {
    ValorProvisional miembro;
    miembro.tipo = TDP_MIEMBRO;
    // The order fixes the indices: after two parameters, Yo is variable 2 and EtiqRecontinuar is
    // variable 6.
    v.Add("Yo", miembro);
    v.Add("EsteScript", ValorProvisional::Numero(0));
    v.Add("MiGrupo", ValorProvisional::Numero(0));
    v.Add("PosRecontinuar", ValorProvisional::PosPredef(nullptr));
    v.Add("EtiqRecontinuar", ValorProvisional::Etiqueta(0));
}

uint32_t CodigoCuatro(const char* texto) {
    uint32_t c = 0;
    if (!texto) return 0;
    // The cast to uint8_t keeps characters above 127 from spreading their sign over the other
    // bytes. Short texts leave the low bytes at zero: "AB" gives 0x41420000.
    for (int i = 0; i < 4 && texto[i]; i++) c |= uint32_t(uint8_t(texto[i])) << (24 - 8 * i);
    return c;
}
