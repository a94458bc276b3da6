// Fuzz target: script groups. The first byte picks the input: a GRUPOS_SCRIPT section of any text
// loads or fails cleanly, starts, ticks and saves and loads back; or a saved groups block of any
// bytes, against a fixed section, loads or fails cleanly, ticks and saves again.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorGruposScript.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "comun/StreamBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Drives a GestorGruposScript inside a Mundo built anew on each call. Either way a section is
// parsed, loaded and started before any saved state is read. In text mode the state that the first
// manager writes goes into a second one, loaded from the same document; in block mode this fixed
// section gives the groups that the bytes are read against.
const char* const kSeccion =
    "[ .VARIABLES ( TDS_BOOL alarma ) .VAR_EVENTOS ( ( ABCD alarma ) ) .LISTA_GRUPOS ( "
    "[ .NOMBRE GUARDIA .FLAGS_CONFIGURABLES_EP ( ALERTA ) .MIEMBROS ( UNO ) .VARIABLES ( TDS_NUMERO n ) "
    "  .SCRIPTS ( [ .NOMBRE RONDA .ORDENES ( ! ESPERAR_INFINITO ) ] ) "
    "  .SCRIPT_DE_GRUPO [ .ORDENES ( ! LANZAR_SCRIPT RONDA ! ON_GOSUB SUB ( EVENTO ABCD ) "
    "  ! ESPERAR_CONDICION ( EVENTO WXYZ ) ! ESPERAR_INFINITO ! : SUB ! ACTIVA_FLAGS ( ALERTA ) ! RETURN ) ] ] ) ]";

// Runs three rounds, each an update followed by the same event sent to the manager and then to its
// first group. The group is looked up again each round and skipped when null.
void Ticks(GestorGruposScript& g) {
    for (int i = 0; i < 3; i++) {
        g.Actualiza();
        g.OnEvento(0x41424344);
        if (GrupoScript* grupo = g.GetGrupoN(0)) grupo->OnEvento(0x41424344);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb parser;
    if (!parser.IsListo()) parser.Init();
    // A static initialiser runs once, so stderr is redirected on the first call and stays so for
    // later ones.
    static const bool silencio = std::freopen("/dev/null", "w", stderr) != nullptr;
    (void)silencio;
    if (tamano < 1) return 0;
    Mundo mundo;
    g_Mundo = &mundo;
    Bicho uno("UNO");
    mundo.AddBicho(&uno);
    mundo.AplicaColas();
    const bool deTexto = (datos[0] & 1) != 0;
    const std::string texto = deTexto ? std::string(reinterpret_cast<const char*>(datos + 1), tamano - 1) : kSeccion;
    DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
    if (d) {
        GestorGruposScript g;
        if (g.Load(d->GetRaiz()) == 0 && g.Start() == 0) {
            if (deTexto) {
                Ticks(g);
                StreamBytes s;
                if (g.Serializa(1, &s) == 0) {
                    GestorGruposScript otro;
                    if (otro.Load(d->GetRaiz()) == 0 && otro.Start() == 0 && otro.Serializa(0, &s) == 0) {
                        otro.Start();
                        Ticks(otro);
                    }
                }
            } else {
                StreamBytes s;
                s.datos.assign(datos + 1, datos + tamano);
                if (g.Serializa(0, &s) == 0) {
                    g.Start();
                    Ticks(g);
                    StreamBytes w;
                    g.Serializa(1, &w);
                }
            }
        }
        // The managers' scope has closed by now, so the document outlives both of them.
        parser.FreeDocumento(d);
    }
    // uno is destroyed before mundo, being declared after it, so the list is emptied while uno
    // still exists.
    mundo.bichos.VaciaYAplica();
    g_Mundo = nullptr;
    return 0;
}
