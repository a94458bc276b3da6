// Input recordings and rolling scripts from readable lists.
#include "ConstructorDatos/EscritorGrabacion.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "Sonido/GrabadorInput.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Turns readable lists into input recordings and rolling scripts, both of them text.
// LeeListaFrames gathers the orders under their frames, and EscribeGrabacion then walks through
// every frame number up to the last and hands each to Agrupador, which joins frames with equal
// keys into runs. LeeListaGuion and EscribeGuionRolling do the same for scripts, one entry per
// line. The two commands read their list from a file; the demo step uses lists held in the code
// and also writes the picture its script names. A bad list ends the reading with a message that
// carries the line number.
std::string Numero(long long v) { return std::to_string(v); }

// Stops at the first number missing or unreadable; those before it are already stored. Anything
// after the n numbers is ignored.
bool LeeEnteros(std::istringstream& in, int32_t* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!(in >> v[i])) return false;
    return true;
}

// The recorder's grouping of frames into state lines, as the game writes it.
class Agrupador {
public:
    std::string texto;

    // Called once per frame in growing order, before the frame's own lines are given to Linea; Fin
    // comes last. In the demo list, frame 1 ends as "STKB 0" because of its event, frames 2 to 9
    // become "WAIT 8 0" when the keys change at frame 10, and the event of frame 10 then closes it
    // as "STKB 2".
    void Frame(int32_t numero, uint32_t teclas, uint32_t botones, bool marca) {
        // This heading does not close the run, so it can come before the line that counts the
        // earlier frames.
        if (numero % 10 == 0) texto += "#### " + Numero(numero) + "\r\n";
        if (marca) {
            CierraRacha();
            texto += "MAUS MARCA_PARA_EL_USUARIO---------------\r\n";
        }
        // Buttons are written only when they change, and they start at 0. The run is closed first
        // so that the earlier frames stand before the change.
        if (botones != botones_) {
            CierraRacha();
            botones_ = botones;
            texto += "SMOB " + Numero(botones) + "\r\n";
        }
        // Must stay below the two closings above: they write the keys of the previous frame, which
        // this line replaces.
        tecladoFrame_ = teclas;
        pendiente_ = true;
        if (teclas == tecladoRacha_) {
            racha_++;
            return;
        }
        // The keys changed, so the finished run is written with its own keys. A run of 0, just
        // after a closing, writes nothing. These lines end in a space before the line break, while
        // those of CierraRacha do not.
        if (racha_ > 1)
            texto += "WAIT " + Numero(racha_) + " " + Numero(tecladoRacha_) + " \r\n";
        else if (racha_ == 1)
            texto += "STKB " + Numero(tecladoRacha_) + " \r\n";
        racha_ = 1;
        tecladoRacha_ = teclas;
    }
    // Closing first puts the state of the current frame before its event. A second line in the
    // same frame finds nothing pending and adds only itself.
    void Linea(const std::string& l) {
        CierraRacha();
        texto += l + "\r\n";
    }
    void Fin() {
        if (racha_ >= 2)
            texto += "WAIT " + Numero(racha_) + " " + Numero(tecladoRacha_) + " \r\n";
        else
            CierraRacha();
    }

private:
    // Ends the run with the latest frame included. Clearing pendiente_ keeps a second call from
    // writing that frame again; tecladoRacha_ stays, so a next frame with the same keys counts as
    // 1.
    void CierraRacha() {
        if (racha_ >= 2)
            texto += "WAIT " + Numero(racha_) + " " + Numero(tecladoFrame_) + "\r\n";
        else if (pendiente_)
            texto += "STKB " + Numero(tecladoFrame_) + "\r\n";
        racha_ = 0;
        pendiente_ = false;
    }
    int32_t racha_ = 0;
    bool pendiente_ = false;
    uint32_t tecladoFrame_ = 0, tecladoRacha_ = 0, botones_ = 0;
};

int OrdenGrabacion(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kstv2datos grabacion LIST FILE.ROL\n");
        return 2;
    }
    std::ifstream in(argv[0], std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    ListaFrames lista;
    std::string error;
    // A file that did not open is not parsed, and the message below tells that case from a bad
    // list.
    if (!in || !LeeListaFrames(ss.str(), lista, error)) {
        std::fprintf(stderr, "kstv2datos: %s: %s\n", argv[0], in ? error.c_str() : "cannot be read");
        return 1;
    }
    return EscribeFicheroDatos(argv[1], EscribeGrabacion(lista)) ? 0 : 1;
}

int OrdenGuion(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kstv2datos guion LIST FILE.CSA\n");
        return 2;
    }
    std::ifstream in(argv[0], std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<EntradaGuionEscrita> entradas;
    std::string error;
    if (!in || !LeeListaGuion(ss.str(), entradas, error)) {
        std::fprintf(stderr, "kstv2datos: %s: %s\n", argv[0], in ? error.c_str() : "cannot be read");
        return 1;
    }
    return EscribeFicheroDatos(argv[1], EscribeGuionRolling(entradas)) ? 0 : 1;
}

int PasoRolling(const std::string& dir) {
    std::vector<uint8_t> grl = GrlRollingDemo();
    if (!EscribeFicheroDatos(dir + "/DATA/BRIEFING/Rolling.grl", grl.data(), grl.size())) return 1;
    ListaFrames lista;
    std::string error;
    if (!LeeListaFrames(ListaFramesDemo(), lista, error)) {
        std::fprintf(stderr, "kstv2datos: demo recording: %s\n", error.c_str());
        return 1;
    }
    if (!EscribeFicheroDatos(dir + "/DATA/ROLLING/DEMO.ROL", EscribeGrabacion(lista))) return 1;
    // One entry at tick 0, with the name that GrlRollingDemo gives its picture in Rolling.grl.
    std::vector<EntradaGuionEscrita> guion = {{
        0,
        "BITMAP",
        "DEMO",
        16,
        16,
        75,
    }};
    return EscribeFicheroDatos(dir + "/DATA/ROLLING/DEMO.CSA", EscribeGuionRolling(guion)) ? 0 : 1;
}

const bool g_orden1 = RegistraOrdenDatos(
    {"grabacion", "LIST FILE.ROL: writes an input recording from a readable frame list", OrdenGrabacion});
const bool g_orden2 =
    RegistraOrdenDatos({"guion", "LIST FILE.CSA: writes a rolling script from a readable list", OrdenGuion});
const bool g_paso = RegistraPasoDemo({"rolling demo", 62, PasoRolling});

} // namespace

// Starts from a fresh ListaFrames, so nothing of an earlier list remains. On failure lista holds
// what was read up to the bad line.
bool LeeListaFrames(const std::string& texto, ListaFrames& lista, std::string& error) {
    lista = ListaFrames();
    std::istringstream in(texto);
    std::string linea;
    int numLinea = 0;
    FrameGrabado* actual = nullptr;
    auto falla = [&](const char* que) {
        error = "line " + std::to_string(numLinea) + ": " + que;
        return false;
    };
    while (std::getline(in, linea)) {
        numLinea++;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        size_t inicio = linea.find_first_not_of(" \t");
        // Blank lines and lines starting with # are passed over but still counted, so messages
        // give the line of the file.
        if (inicio == std::string::npos || linea[inicio] == '#') continue;
        linea = linea.substr(inicio);
        std::istringstream l(linea);
        std::string orden;
        l >> orden;
        int32_t v[5] = {};
        if (orden == "DIRECTORIO" || orden == "MISION") {
            std::string resto;
            // Takes the rest of the line, so the name may hold spaces.
            std::getline(l >> std::ws, resto);
            (orden == "MISION" ? lista.mision : lista.directorio) = resto;
        } else if (orden == "VIDEO") {
            if (!LeeEnteros(l, v, 2)) return falla("VIDEO needs width and height");
            lista.ancho = v[0];
            lista.alto = v[1];
        } else if (orden == "INTERRUPTORES") {
            if (!LeeEnteros(l, lista.interruptores, 5)) return falla("INTERRUPTORES needs five numbers");
        } else if (orden == "MARGEN" || orden == "TERMINAL") {
            if (!LeeEnteros(l, v, 1)) return falla("a number is missing");
            (orden == "MARGEN" ? lista.margen : lista.terminal) = v[0];
        } else if (orden == "FRAME") {
            if (!LeeEnteros(l, v, 1) || v[0] < 1) return falla("FRAME needs a frame number from 1");
            // EscribeGrabacion goes through the frames with a single index and relies on numbers
            // that grow strictly from 1.
            if (actual && v[0] <= actual->numero) return falla("frames must grow");
            FrameGrabado f;
            f.numero = v[0];
            // Keys and buttons stay as they were until an order changes them. They are copied
            // before push_back, which may move the frames and leave actual pointing at freed
            // memory.
            if (actual) {
                f.teclas = actual->teclas;
                f.botones = actual->botones;
            }
            lista.frames.push_back(f);
            // Taken again after each addition, for the same reason.
            actual = &lista.frames.back();
            if (lista.ultimo < v[0]) lista.ultimo = v[0];
        } else if (orden == "FIN") {
            if (!LeeEnteros(l, v, 1) || v[0] < 0) return falla("FIN needs a frame number");
            // Sets the last frame outright, while FRAME only raises it. In the demo, FIN 125 holds
            // the state of frame 82 for 43 more frames; a number below a listed frame leaves that
            // frame out of the recording.
            lista.ultimo = v[0];
        } else if (!actual) {
            return falla("a FRAME line must come first");
        } else if (orden == "TECLAS" || orden == "BOTONES") {
            if (!LeeEnteros(l, v, 1)) return falla("a number is missing");
            (orden == "TECLAS" ? actual->teclas : actual->botones) = uint32_t(v[0]);
        } else if (orden == "MARCA") {
            actual->marca = true;
        } else if (uint32_t tipo = orden.size() == 4 ? TipoEventoGrabado(orden.c_str()) : 0; tipo != 0) {
            int n = 0;
            while (n < 4 && l >> v[n]) n++;
            // Three numbers are required; a fourth is accepted for type 523 alone.
            if (n != 3 && !(tipo == 523 && n == 4)) return falla("an event needs a, b and modifiers");
            std::string t = orden;
            // Rebuilt from the numbers read, so the spacing of the list does not reach the
            // recording.
            for (int i = 0; i < n; ++i) t += " " + Numero(v[i]);
            actual->lineas.push_back(t);
        } else if (orden == "CHAN" || orden == "MOUT") {
            actual->lineas.push_back(orden);
        } else if (orden == "GEMO") {
            if (!LeeEnteros(l, v, 3)) return falla("GEMO needs dx, dy and wheel");
            actual->lineas.push_back("GEMO " + Numero(v[0]) + " " + Numero(v[1]) + " " + Numero(v[2]));
        } else if (orden == "GRAF" || orden == "WAVS" || orden == "****") {
            // Kept as typed from its first word on, inner spaces included.
            actual->lineas.push_back(linea);
        } else {
            return falla("unknown order");
        }
    }
    return true;
}

std::string EscribeGrabacion(const ListaFrames& lista) {
    std::string t =
        lista.directorio + "\r\n" + lista.mision + "\r\n" + Numero(lista.ancho) + " " + Numero(lista.alto) + "\r\n";
    for (int i = 0; i < 5; ++i) t += Numero(lista.interruptores[i]) + (i < 4 ? " " : "\r\n");
    t += Numero(lista.margen) + " " + Numero(lista.terminal) + "\r\n";
    Agrupador a;
    size_t siguiente = 0;
    uint32_t teclas = 0, botones = 0;
    // Frames without an entry in the list are handed over too, with the last keys and buttons,
    // since the runs count them.
    for (int32_t n = 1; n <= lista.ultimo; ++n) {
        const FrameGrabado* f = nullptr;
        if (siguiente < lista.frames.size() && lista.frames[siguiente].numero == n) f = &lista.frames[siguiente++];
        if (f) {
            teclas = f->teclas;
            botones = f->botones;
        }
        // Has to come before the frame's lines, because Linea closes the run with the state given
        // here.
        a.Frame(n, teclas, botones, f && f->marca);
        if (f)
            for (const std::string& l : f->lineas) a.Linea(l);
    }
    a.Fin();
    return t + a.texto;
}

bool LeeListaGuion(const std::string& texto, std::vector<EntradaGuionEscrita>& entradas, std::string& error) {
    entradas.clear();
    std::istringstream in(texto);
    std::string linea;
    int numLinea = 0;
    while (std::getline(in, linea)) {
        numLinea++;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        size_t inicio = linea.find_first_not_of(" \t");
        if (inicio == std::string::npos || linea[inicio] == '#') continue;
        std::istringstream l(linea);
        EntradaGuionEscrita e;
        if (!(l >> e.vuelta >> e.tipo)) {
            error = "line " + std::to_string(numLinea) + ": VUELTAPROG and TIPO are needed";
            return false;
        }
        // Only tick and type are required; a line that ends before these fields is still accepted.
        // The name is a single word without spaces.
        l >> e.nombre >> e.x >> e.y >> e.tiempo;
        entradas.push_back(e);
    }
    return true;
}

std::string EscribeGuionRolling(const std::vector<EntradaGuionEscrita>& entradas) {
    std::string t = "# Rolling script: what is shown and played at the mission's ticks.\n(\n";
    for (const EntradaGuionEscrita& e : entradas) {
        // The demo's entry becomes [ .VUELTAPROG 0 .TIPO BITMAP .NOMBRE "DEMO" .X 16 .Y 16 .TIEMPO
        // 75 ]; an empty name leaves its field out.
        t += "  [ .VUELTAPROG " + Numero(e.vuelta) + " .TIPO " + e.tipo;
        if (!e.nombre.empty()) t += " .NOMBRE \"" + e.nombre + "\"";
        t += " .X " + Numero(e.x) + " .Y " + Numero(e.y) + " .TIEMPO " + Numero(e.tiempo) + " ]\n";
    }
    return t + ")\n";
}

std::vector<uint8_t> GrlRollingDemo() {
    const uint8_t colores[][3] = {{0, 0, 0}, {250, 210, 60}, {30, 30, 40}};
    PaletaGrl paleta = PaletaGrlDeColores("Rolling", colores, sizeof colores / sizeof colores[0]);
    ImagenGrl demo = MarcoGrl("DEMO", 96, 28, 2, 1, 2);
    // \xD3 is the accented capital O in Windows-1252. The escape ends there because N is not a
    // hexadecimal digit; a letter from A to F would be taken into it.
    EscribeTextoGrl(demo, "REPETICI\xD3N", 1, 1, 0, 0);
    return EscribeGrl({paleta}, {demo});
}

// State and events are separate orders and the reader does not derive one from the other, so each
// press gives both, as TECLAS 2 with KYDN, and each release both again.
const char* ListaFramesDemo() {
    return "# The demo mission played for a few seconds: the camera scrolls, a character is picked and sent.\n"
           "DIRECTORIO PUERTO\nMISION PUERTO\nVIDEO 640 480\nINTERRUPTORES 0 0 0 0 0\nMARGEN 0\nTERMINAL 1\n"
           "FRAME 1\nMMOV 320 240 0\n"
           "FRAME 10\nTECLAS 2\nKYDN 38 0 0\n"
           "FRAME 40\nTECLAS 0\nKYUP 38 1 0\n"
           "FRAME 50\nMMOV 200 300 0\nBOTONES 1\nBOT1 200 300 0\n"
           "FRAME 52\nBOTONES 0\nB1RE 200 300 0\n"
           "FRAME 80\nMMOV 420 260 0\nBOTONES 1\nBOT1 420 260 0\n"
           "FRAME 82\nBOTONES 0\nB1RE 420 260 0\n"
           "FIN 125\n";
}
