// The lying pose turns the root a quarter turn about the figure's side axis and lowers it, so the
// body lies along its heading, head first, a few units above the ground.
#include "ConstructorDatos/PosturasFigura.h"

namespace {

// Half of the square root of 2: the quaternion of a quarter turn.
constexpr float kMedioRaiz2 = 0.70710678f;
// The root stands 24 above the feet; lying, it stays 4 above the ground.
constexpr float kBajadaTumbado = -20.0f;

void PonTumbado(ClaveModeloEscrita& c) {
    c.q[0] = 0.0f, c.q[1] = kMedioRaiz2, c.q[2] = 0.0f, c.q[3] = kMedioRaiz2;
    c.p[0] = 0.0f, c.p[1] = 0.0f, c.p[2] = kBajadaTumbado;
}

// A four-legged figure sitting: its body turned 30 degrees nose up about its side axis, its
// haunches on the ground.
void PonSentado(ClaveModeloEscrita& c) {
    c.q[0] = 0.0f, c.q[1] = -0.25881905f, c.q[2] = 0.0f, c.q[3] = 0.96592583f;
    c.p[0] = 0.0f, c.p[1] = 0.0f, c.p[2] = 2.0f;
}

// Seated at the wheel: the root 10 lower, its legs in the footwell.
constexpr float kBajadaSentado = -10.0f;

bool EsConduccion(const std::string& nombre) { return nombre == "CONDUCE_WILLIS" || nombre == "CONDUCE_WILLIS_MA"; }

} // namespace

bool ClavesPostura(const std::string& nombre, float ultimo, ClaveModeloEscrita& primera, ClaveModeloEscrita& final) {
    primera = ClaveModeloEscrita{};
    final = ClaveModeloEscrita{};
    final.tiempo = ultimo;
    if (nombre == "QUIETO_EN_TIERRA" || nombre == "ARRASTRARSE") {
        PonTumbado(primera);
        PonTumbado(final);
        // Crawling: the body slides a little forward and back along its length.
        if (nombre == "ARRASTRARSE") final.p[0] = 2.0f;
        return true;
    }
    // The still bodies and the lying flinch and fall lie throughout; the other falls end lying.
    if (nombre == "TUMBADO_HERIDO" || nombre == "TUMBADO_MORIR" ||
        (nombre.size() > 7 && nombre.compare(nombre.size() - 7, 7, "_QUIETO") == 0 &&
         (nombre.rfind("MUERTO", 0) == 0 || nombre.rfind("ARROD_MORIR", 0) == 0 ||
          nombre.rfind("TUMBADO_MORIR", 0) == 0 || nombre.rfind("EXPLOSION_", 0) == 0))) {
        PonTumbado(primera);
        PonTumbado(final);
        return true;
    }
    if (nombre == "MUERTO" || nombre == "MUERTO2" || nombre == "MUERTO3" || nombre == "ARROD_MORIR" ||
        nombre == "EXPLOSION_0" || nombre == "DE_PIE_A_EN_TIERRA") {
        PonTumbado(final);
        return true;
    }
    if (nombre == "EN_TIERRA_A_DE_PIE") {
        PonTumbado(primera);
        return true;
    }
    if (nombre == "SENTADO" || nombre == "LADRAR_SENTADO") {
        PonSentado(primera);
        PonSentado(final);
        // Barking, the body bobs up.
        if (nombre == "LADRAR_SENTADO") final.p[2] += 1.0f;
        return true;
    }
    if (EsConduccion(nombre)) {
        primera.p[2] = final.p[2] = kBajadaSentado;
        return true;
    }
    if (nombre == "DE_PIE_A_SENTADO") {
        PonSentado(final);
        return true;
    }
    if (nombre == "SENTADO_A_DE_PIE") {
        PonSentado(primera);
        return true;
    }
    return false;
}

std::vector<PistaHuesoPostura> PistasHuesosPostura(const std::string& nombre, float ultimo) {
    if (!EsConduccion(nombre)) return {};
    // The hands reach 10 forward and 9 up to the rim, 4 in from the shoulders; turned fully, one
    // hand is 5 above the centre and the other 5 below. The forearms follow halfway. Backing, the
    // driver's hands turn the wheel the same way for the same fraction.
    struct Mano {
        const char* hueso;
        float lado;   // +1 left, -1 right
        float avance; // share of the hand's move
    };
    const Mano manos[] = {{"Bip01 L Hand", 1.0f, 1.0f},
                          {"Bip01 L Forearm", 1.0f, 0.5f},
                          {"Bip01 R Hand", -1.0f, 1.0f},
                          {"Bip01 R Forearm", -1.0f, 0.5f}};
    std::vector<PistaHuesoPostura> pistas;
    for (const Mano& m : manos) {
        PistaHuesoPostura p;
        p.hueso = m.hueso;
        p.final.tiempo = ultimo;
        for (ClaveModeloEscrita* c : {&p.primera, &p.final}) {
            c->p[0] = 10.0f * m.avance;
            c->p[1] = -4.0f * m.lado * m.avance;
            c->p[2] = 9.0f * m.avance; // the root carries them down with it
        }
        // Fraction 0: the left hand up, the right one down; fraction 1 the other way round.
        p.primera.p[2] += 5.0f * m.lado * m.avance;
        p.final.p[2] -= 5.0f * m.lado * m.avance;
        pistas.push_back(p);
    }
    return pistas;
}
