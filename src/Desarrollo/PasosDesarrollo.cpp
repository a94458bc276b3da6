// The developer steps.
#include "Desarrollo/PasosDesarrollo.h"

#include "Desarrollo/OrdenesDesarrollo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/Operacion.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/PaseBichos.h"
#include "Juego/Sentidos/Estimulo.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The knock-outs whose value is the ticks themselves, not an address.
constexpr int32_t kMsjAtontaTicks = 146;
constexpr int32_t kMsjAtontaSiempreTicks = 257;

// Sets the reason and yields false, so a failed check can be written as a single return statement
// throughout these steps.
bool Falla(std::string& motivo, const std::string& texto) {
    motivo = texto;
    return false;
}

// "x y z ESC" from the word at "i": numbers only.
bool ValidaPunto(const std::vector<std::string>& p, size_t i, std::string& motivo) {
    // The value read is thrown away, since this pass only asks whether the three words parse. The
    // scenario word at i + 3 is left to ResuelvePunto, which needs the loaded world. The caller
    // must have checked the word count before the indexing here.
    float c = 0.0f;
    for (size_t k = i; k < i + 3; ++k)
        if (!LeeNumeroLinea(p[k], c)) return Falla(motivo, "\"" + p[k] + "\" is not a number");
    return true;
}

// The point and its floor polygon in the world; false with the reason.
bool ResuelvePunto(const std::vector<std::string>& p, size_t i, float (&c)[3], int32_t& esc, PoligonoSuelo*& pol,
                   std::string& motivo) {
    // Without a world the index stays -1, so the next line yields a null sector without touching
    // g_Mundo, and the step fails with the scenario's name in the reason.
    esc = g_Mundo ? g_Mundo->FindIndiceEscenario(p[i + 3].c_str()) : -1;
    Sector* s = esc >= 0 ? g_Mundo->GetSector(uint32_t(esc)) : nullptr;
    if (!s) return Falla(motivo, "no scenario " + p[i + 3]);
    // The results of the reads are ignored because ValidaPunto has already accepted these same
    // words by the time Paso gets here.
    for (size_t k = 0; k < 3; ++k) LeeNumeroLinea(p[i + k], c[k]);
    pol = s->FindPoligonoZ(c[0], c[1], c[2]);
    if (!pol) return Falla(motivo, "no floor polygon at " + p[i] + " " + p[i + 1] + " " + p[i + 2] + " in " + p[i + 3]);
    return true;
}

// A mission event: a number from 0, or a name of one to four characters packed as the scripts do.
bool CodigoEvento(const std::string& w, int32_t& codigo) {
    // A word that reads as a number is settled here, so "-5" is refused as negative and is not
    // tried as a name.
    if (LeeNumeroLinea(w, codigo)) return codigo >= 0;
    // Refusing a leading digit or minus keeps a mistyped number such as "12a" from being packed as
    // a three-letter name.
    if (w.empty() || w.size() > 4 || (w[0] >= '0' && w[0] <= '9') || w[0] == '-') return false;
    codigo = EmpaquetaIdTexto(w.c_str());
    return true;
}

// Above what the world's own requests use.
constexpr int32_t kPrioridadVista = 1000;

// Degrees as a binary angle (a full turn is 2^32).
uint32_t AnguloBinario(double grados) {
    // fmod keeps the sign of its argument, hence the added turn: -90 becomes 270, and 270 / 360 *
    // 2^32 gives 3221225472. A tiny negative angle can round up to exactly 360, which scales to
    // 2^32; the mask then brings it back to 0.
    double g = std::fmod(grados, 360.0);
    if (g < 0) g += 360.0;
    return uint32_t(uint64_t(g / 360.0 * 4294967296.0) & 0xFFFFFFFFu);
}

} // namespace

// Checks the form of a step without looking at the world, which lets Lee and LeeTexto run it on
// lines read before a mission exists. Whether the named entities, scenarios and animations are
// there is for Paso to find out.
bool PasosDesarrollo::ValidaPalabras(const std::vector<std::string>& p, std::string& motivo) {
    if (p.empty()) return Falla(motivo, "a step wants a word");
    const std::string& q = p[0];
    const size_t n = p.size();
    // Applied before the step word is looked at, so the limit of 31 characters also covers the
    // code of an EVENTO and gives that reason first.
    if (n > 1 && p[1].size() > 31) return Falla(motivo, "token too long: " + p[1]);
    if (q == "IR") {
        // The count includes the step word itself: IR, the token, three coordinates and the
        // scenario make six.
        if (n != 6) return Falla(motivo, "IR wants TOKEN x y z ESC");
        return ValidaPunto(p, 2, motivo);
    }
    if (q == "EVENTO") {
        int32_t codigo = 0;
        if (n != 2) return Falla(motivo, "EVENTO wants one code");
        if (!CodigoEvento(p[1], codigo))
            return Falla(motivo, "event \"" + p[1] + "\" is neither a number from 0 nor a name of 1 to 4 letters");
        return true;
    }
    if (q == "MENSAJE") {
        if (n < 3) return Falla(motivo, "MENSAJE wants TOKEN N [words]");
        int32_t codigo = -1;
        if (!LeeNumeroLinea(p[2], codigo) || codigo < 0 || codigo > kMaxCodigoMensaje)
            return Falla(motivo, "message \"" + p[2] + "\" is not one of 0.." + std::to_string(kMaxCodigoMensaje));
        // The subtraction cannot wrap, because fewer than three words were turned away above. With
        // sixteen data words allowed, the longest accepted line has nineteen words.
        if (n - 3 > kMaxPalabrasMensaje)
            return Falla(motivo, "more than " + std::to_string(kMaxPalabrasMensaje) + " data words");
        for (size_t i = 3; i < n; ++i) {
            int32_t e = 0;
            float f = 0.0f;
            // A point in the word decides its type: "3" is read as an integer and "3.0" as a
            // float. DatoMensaje applies the same test when it packs the words, so the two must
            // change together.
            const bool real = p[i].find('.') != std::string::npos;
            if (real ? !LeeNumeroLinea(p[i], f) : !LeeNumeroLinea(p[i], e))
                return Falla(motivo, "data word \"" + p[i] + "\" is not a number");
        }
        return true;
    }
    if (q == "MENSAJEBICHO") {
        if (n != 4) return Falla(motivo, "MENSAJEBICHO wants TOKEN N OTHER");
        int32_t codigo = -1;
        if (!LeeNumeroLinea(p[2], codigo) || codigo < 0 || codigo > kMaxCodigoMensaje)
            return Falla(motivo, "message \"" + p[2] + "\" is not one of 0.." + std::to_string(kMaxCodigoMensaje));
        if (p[3].size() > 31) return Falla(motivo, "token too long: " + p[3]);
        return true;
    }
    if (q == "MENSAJEPOS") {
        // Seven words carry one point starting at word 3; eleven carry a second one starting at
        // word 7.
        if (n != 7 && n != 11) return Falla(motivo, "MENSAJEPOS wants TOKEN N x y z ESC [x y z ESC]");
        int32_t codigo = -1;
        if (!LeeNumeroLinea(p[2], codigo) || codigo < 0 || codigo > kMaxCodigoMensaje)
            return Falla(motivo, "message \"" + p[2] + "\" is not one of 0.." + std::to_string(kMaxCodigoMensaje));
        return ValidaPunto(p, 3, motivo) && (n == 7 || ValidaPunto(p, 7, motivo));
    }
    if (q == "TELEPORTA") {
        if (n != 6 && n != 7) return Falla(motivo, "TELEPORTA wants TOKEN x y z ESC [degrees]");
        float grados = 0.0f;
        if (n == 7 && !LeeNumeroLinea(p[6], grados)) return Falla(motivo, "\"" + p[6] + "\" is not a number");
        return ValidaPunto(p, 2, motivo);
    }
    if (q == "MATA" || q == "VISTA" || q == "ENCARAMA") {
        if (n != 2) return Falla(motivo, q + " wants one token");
        return true;
    }
    if (q == "ARISTA") {
        if (n == 3 && (p[2] == "CRUZA" || p[2] == "VUELVE" || p[2] == "SALE")) return true;
        int32_t lado = -1;
        if (n != 11)
            return Falla(motivo, "ARISTA wants TOKEN x y z ESC SIDE OVER BACK FAR NEAR, or TOKEN CRUZA|VUELVE|SALE");
        if (!LeeNumeroLinea(p[6], lado) || (lado != 0 && lado != 1))
            return Falla(motivo, "side \"" + p[6] + "\" is neither 0 nor 1");
        // The side has been checked, but the four animation names in words 7 to 10 are not: they
        // can be looked up only in the entity's own set, which Paso does.
        return ValidaPunto(p, 2, motivo);
    }
    return Falla(motivo, "unknown step \"" + q + "\"");
}

// Validates again because it can be called directly, and the indexing below relies on the word
// counts. Names and points are looked up before "ejecuta" is consulted, so a dry run from Resuelve
// gives the same reasons as the real run.
bool PasosDesarrollo::Paso(const std::vector<std::string>& p, bool ejecuta, std::string& motivo) {
    if (!ValidaPalabras(p, motivo)) return false;
    const std::string& q = p[0];
    if (q == "EVENTO") {
        // Handled ahead of the entity lookup, because the second word of this step is an event
        // code and not a token.
        int32_t codigo = 0;
        CodigoEvento(p[1], codigo);
        if (!g_Mundo || !g_Mundo->mision) return Falla(motivo, "no mission for the event");
        if (ejecuta) g_Mundo->mision->LanzaEvento(codigo);
        return true;
    }
    Bicho* b = BuscaBicho(p[1].c_str());
    if (!b) return Falla(motivo, "no entity " + p[1]);
    if (q == "IR" || q == "TELEPORTA") {
        float c[3] = {};
        int32_t esc = -1;
        PoligonoSuelo* pol = nullptr;
        if (!ResuelvePunto(p, 2, c, esc, pol, motivo)) return false;
        if (q == "IR") {
            auto* u = dynamic_cast<ComporUsuario*>(b->compor);
            if (!u) return Falla(motivo, p[1] + " has no player unit");
            // A walk that is refused (a non-zero result) is printed but still counts as a step
            // carried out; false is kept for names and points that cannot be found.
            if (ejecuta && u->IrAPosB(c[0], c[1], c[2], pol, false, 0) != 0)
                std::fprintf(stderr, "kstv2: IR: %s cannot walk there\n", p[1].c_str());
            return true;
        }
        float grados = 0.0f;
        // Without the seventh word the entity keeps the heading it has.
        const uint32_t angulo = p.size() == 7 && LeeNumeroLinea(p[6], grados) ? AnguloBinario(grados) : b->angulo;
        if (ejecuta && !b->Teleporta(c, angulo, esc, pol, 0))
            std::fprintf(stderr, "kstv2: TELEPORTA: %s cannot go there\n", p[1].c_str());
        return true;
    }
    if (q == "MENSAJEPOS") {
        // The points live on this stack frame and the message gets their address, so they last no
        // longer than the NotifyEvento call below.
        DatosDosPosiciones d;
        PosMundo* puntos[2] = {&d.a, &d.b};
        const size_t cuantos = p.size() == 11 ? 2 : 1;
        for (size_t k = 0; k < cuantos; ++k) {
            float c[3] = {};
            int32_t esc = -1;
            PoligonoSuelo* pol = nullptr;
            // Each point takes four words: the first starts at word 3 and the second at 3 + 4 * 1
            // = 7.
            if (!ResuelvePunto(p, 3 + 4 * k, c, esc, pol, motivo)) return false;
            *puntos[k] = PosMundo{c[0], c[1], c[2], pol};
        }
        int32_t codigo = 0;
        LeeNumeroLinea(p[2], codigo);
        if (ejecuta) b->NotifyEvento(codigo, cuantos == 2 ? intptr_t(&d) : intptr_t(&d.a));
        return true;
    }
    if (q == "MENSAJEBICHO") {
        Bicho* otro = BuscaBicho(p[3].c_str());
        if (!otro) return Falla(motivo, "no entity " + p[3]);
        int32_t codigo = 0;
        LeeNumeroLinea(p[2], codigo);
        if (ejecuta) b->NotifyEvento(codigo, reinterpret_cast<intptr_t>(otro));
        return true;
    }
    if (q == "ARISTA") {
        Motor* m = b->motor;
        if (!m) return Falla(motivo, p[1] + " has no motor");
        if (p.size() == 3) {
            // For the three-word form a dry run ends once the entity and its motor have been
            // found.
            if (!ejecuta) return true;
            const ArgsMotor nada;
            if (p[2] == "CRUZA") m->AristaCruzar(nada);
            if (p[2] == "VUELVE") m->AristaVolver(nada);
            if (p[2] == "SALE") m->AristaSalir(nada);
            return true;
        }
        float c[3] = {};
        int32_t esc = -1;
        PoligonoSuelo* pol = nullptr;
        if (!ResuelvePunto(p, 2, c, esc, pol, motivo)) return false;
        AristaPoligono* arista = AristaMasCercana(pol, c);
        if (!arista) return Falla(motivo, "no edge with a neighbour at " + p[2] + " " + p[3] + " " + p[4]);
        // The four animations by name, in the owner's animation set.
        ArgsMotor a;
        // Argument layout for AccionArista: slot 0 is the edge, slot 1 the side, and slots 2 to 5
        // the animation numbers taken from words 7 to 10.
        a.v[0] = reinterpret_cast<intptr_t>(arista);
        a.v[1] = p[6] == "1" ? 1 : 0;
        for (size_t k = 0; k < 4; ++k) {
            const int32_t id = b->FindAnimacionNombre(p[7 + k].c_str());
            if (id < 0) return Falla(motivo, p[1] + " has no animation " + p[7 + k]);
            a.v[2 + k] = id;
        }
        if (ejecuta) m->AccionArista(a);
        return true;
    }
    if (q == "ENCARAMA") {
        if (!b->motor) return Falla(motivo, p[1] + " has no motor");
        if (ejecuta) b->motor->Encaramarse(ArgsMotor{});
        return true;
    }
    if (q == "VISTA") {
        GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
        if (!g || !g->pase || !g->indicadorVista) return Falla(motivo, "no view indicator");
        if (ejecuta) g->pase->Init(b, kPrioridadVista);
        return true;
    }
    // Only MATA and MENSAJE get this far: the other accepted words have returned above, and
    // ValidaPalabras refuses unknown ones. For these two, finding the entity is the whole dry
    // check.
    if (!ejecuta) return true;
    if (q == "MATA") {
        MataBichoMision(b);
        return true;
    }
    // The data words sit on the stack and are gone after the call; the zero fill covers the slots
    // the line does not name.
    uint32_t datos[kMaxPalabrasMensaje] = {};
    int32_t codigo = 0;
    LeeNumeroLinea(p[2], codigo);
    b->NotifyEvento(codigo, DatoMensaje(p, datos));
    return true;
}

intptr_t PasosDesarrollo::DatoMensaje(const std::vector<std::string>& p, uint32_t (&datos)[kMaxPalabrasMensaje]) {
    int32_t codigo = 0;
    if (p.size() < 3 || !LeeNumeroLinea(p[2], codigo)) return 0;
    const size_t n = std::min(p.size() - 3, kMaxPalabrasMensaje);
    for (size_t i = 0; i < n; ++i) {
        const std::string& w = p[i + 3];
        if (w.find('.') != std::string::npos) {
            float f = 0.0f;
            LeeNumeroLinea(w, f);
            // Copies the bits of the float unchanged into the 32-bit slot, so 1.0 is stored as
            // 0x3F800000 and not as the integer 1.
            std::memcpy(&datos[i], &f, 4);
        } else {
            int32_t e = 0;
            LeeNumeroLinea(w, e);
            datos[i] = uint32_t(e);
        }
    }
    if (n == 0) return 0;
    const bool porValor = codigo == kMsjAtontaTicks || codigo == kMsjAtontaSiempreTicks;
    // For example "MENSAJE T 146 50" hands over 50 itself, whereas "MENSAJE T 146 50 1" or
    // "MENSAJE T 146 50.0" hands over the address of the words.
    if (porValor && n == 1 && p[3].find('.') == std::string::npos) return intptr_t(int32_t(datos[0]));
    return reinterpret_cast<intptr_t>(datos);
}

void PasosDesarrollo::Reinicia() {
    lineas_ = LineasTemporizadas();
    nombre_.clear();
    configurado_ = false;
}

bool PasosDesarrollo::Lee(const std::string& ruta, std::string& error) {
    // Clearing first means a failed read leaves the steps unconfigured instead of keeping an
    // earlier script.
    Reinicia();
    if (!lineas_.Lee(ruta, ValidaPalabras, error)) return false;
    nombre_ = ruta;
    configurado_ = true;
    return true;
}

bool PasosDesarrollo::LeeTexto(const std::string& nombre, const std::string& texto, std::string& error) {
    Reinicia();
    if (!lineas_.LeeTexto(nombre, texto, ValidaPalabras, error)) return false;
    nombre_ = nombre;
    configurado_ = true;
    return true;
}

bool PasosDesarrollo::Resuelve(std::string& error) const {
    // Works on a copy, because Toma is how Da draws the lines due; the real list stays ready for
    // the run. INT32_MAX as the tick asks for the whole script at once.
    LineasTemporizadas copia = lineas_;
    for (const LineaTemporizada& l : copia.Toma(INT32_MAX)) {
        std::string motivo;
        if (!Paso(l.palabras, false, motivo)) {
            error = nombre_ + ":" + std::to_string(l.numero) + ": " + motivo;
            return false;
        }
    }
    return true;
}

int32_t PasosDesarrollo::Da(int32_t tick) {
    int32_t n = 0;
    // A step that fails is reported and left out of the count, and the remaining lines of the same
    // tick still run.
    for (const LineaTemporizada& l : lineas_.Toma(tick)) {
        std::string motivo;
        if (!Paso(l.palabras, true, motivo)) {
            std::fprintf(stderr, "kstv2: %s:%d: step dropped: %s\n", nombre_.c_str(), l.numero, motivo.c_str());
            continue;
        }
        ++n;
    }
    return n;
}
