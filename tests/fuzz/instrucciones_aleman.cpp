// Fuzz target: a soldier carries out a script member instruction of any code and any arguments,
// both taken from the bytes, through its start and a few ticks, then saves; the saved soldier loads
// into a fresh one, which goes on with the instruction for a few ticks, runs it again from its start
// and saves the same way.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Scripts/TablaSentencias.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "comun/FicheroMemoria.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    ParserMsb parser;
    GrupoScript grupo;
    Bicho soldado{"SOLDADO2"};
    MundoFuzz() {
        mundo.nombresEscenarios = {"PUERTO1"};
        g_Mundo = &mundo;
        parser.Init();
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        mundo.gestoresMapa->gruposScript->grupos.push_back(&grupo);
        grupo.nombre = "GUARDIA";
        // One predefined position, GARITA, for the instructions that take one up.
        mundo.gestoresMapa->bancoPosiciones = std::make_unique<BancoPosiciones>();
        if (DocumentoMsb* d = parser.ParseTexto("( [ .NOMBRE GARITA ] )", nullptr)) {
            if (d->raiz) mundo.gestoresMapa->bancoPosiciones->Load(d->raiz);
            parser.FreeDocumento(d);
        }
        mundo.gestorNombres = mundo.gestoresMapa->bancoPosiciones.get();
        RegistraBichos(mundo, {&soldado});
    }
};

// The statement: its keyword from the first byte, then up to nine words made of the other bytes
// (a blank, a bracket or a control character ends a word).
std::string TextoSentencia(const uint8_t* datos, size_t tamano) {
    std::string s = "! ";
    s += NombreSentencia(tamano ? datos[0] % TablaSentencias::kNumSentencias : 35);
    std::string palabra;
    int palabras = 0;
    for (size_t i = 1; i <= tamano && palabras < DescSentencia::kMaxArgs; i++) {
        const char c = i < tamano ? char(datos[i]) : ' ';
        if (c > ' ' && c < 127 && c != '(' && c != ')' && c != '[' && c != ']' && c != '!' && c != '"') {
            palabra += c;
        } else if (!palabra.empty()) {
            s += " " + palabra;
            palabra.clear();
            palabras++;
        }
    }
    return s;
}

// The saved soldier, loaded into a fresh one: its instruction goes on, then runs again from its start.
void SigueCargado(StreamGrabacionEscritura& w) {
    FicheroMemoria f;
    if (w.SaveBloque(&f)) return;
    f.Seek(0, Fichero::SEEK_INICIO);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return;
    ComporAlemanScript c;
    if (c.Serializa(0, &r) == 0 && c.IsActivo()) {
        c.PostCargaPartida();
        for (int i = 0; i < 4; i++) c.Update();
        if (c.modo == ComporAlemanScript::MSA_SCRIPT && c.script) c.EjecutaInstruccion();
        c.Update();
        StreamGrabacionEscritura otra(256, 256);
        if (c.Serializa(1, &otra)) std::abort();
        c.Mensaje(GrupoScript::kEventoParaScript, 0);
    }
    c.Detach();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    const std::string texto = "[ .NOMBRE F .ORDENES ( " + TextoSentencia(datos, tamano) + " ! ESPERAR_INFINITO ) ]";
    DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
    Script* programa = d && d->raiz ? m.grupo.CargaScript(d->raiz) : nullptr;
    if (programa) {
        ComporAlemanScript s;
        DocumentoMsb* vacia = m.parser.ParseTexto("[ ]", nullptr);
        if (vacia && vacia->raiz && s.LoadDescripcion(vacia->raiz) == 0 && s.Attach(&m.soldado) == 0) {
            s.Update();
            PeticionScript p;
            p.programa = programa;
            p.grupo = &m.grupo;
            s.Mensaje(GrupoScript::kEventoLanzaScript, reinterpret_cast<intptr_t>(&p));
            for (int i = 0; i < 4; i++) s.Update();
            StreamGrabacionEscritura w(256, 256);
            const bool grabado = s.Serializa(1, &w) == 0;
            s.Mensaje(GrupoScript::kEventoParaScript, 0);
            s.Detach();
            if (grabado) SigueCargado(w);
        }
        m.parser.FreeDocumento(vacia);
        m.soldado.flagsEstado = 0;
        m.soldado.flagsA = 0;
    }
    m.parser.FreeDocumento(d);
    return 0;
}
