// The firing range's and the trap yard's mission texts: built, with the things their scenes use.
#include "ConstructorDatos/MisionTiro.h"
#include "ConstructorDatos/MisionTrampas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The item comes after the holder's record and its backpack list, with no other player unit's
// record between them.
bool LlevaObjeto(const std::string& t, const std::string& dueno, const std::string& objeto) {
    const size_t d = t.find("  [ .TOKEN " + dueno + " ");
    const size_t lista = d == std::string::npos ? d : t.find(".BICHOS (", d);
    const size_t o = lista == std::string::npos ? lista : t.find("[ .TOKEN " + objeto + " ", lista);
    if (o == std::string::npos) return false;
    const size_t unidad = t.find("ComporUsuario [", d + 1);
    const size_t otraUnidad = unidad == std::string::npos ? unidad : t.find("ComporUsuario [", unidad + 1);
    return otraUnidad == std::string::npos || o < otraUnidad;
}

} // namespace

TEST(MisionesTiroTrampas, CadaObjetoEnLaMochilaDeSuDueno) {
    struct Caso {
        std::string (*texto)();
        const char* dueno;
        const char* objeto;
    };
    const std::vector<Caso> casos = {
        {TextoMisionTiroDemo, "CONDUCTOR", "METRALLETA1"},
        {TextoMisionTiroDemo, "CONDUCTOR", "BAZOOKA1"},
        {TextoMisionTiroDemo, "ARTIFICIERO", "RIFLE1"},
        {TextoMisionTiroDemo, "FRANCOTIRADOR", "RIFLEFRANCO1"},
        {TextoMisionTiroDemo, "ESPIA", "BOTIQUIN_TIRO"},
        {TextoMisionTrampasDemo, "ARTIFICIERO", "CEPO_TRAMPAS"},
        {TextoMisionTrampasDemo, "ARTIFICIERO", "TRAMPA_CABLE1"},
        {TextoMisionTrampasDemo, "ARTIFICIERO", "PALA_TRAMPAS"},
    };
    for (const Caso& c : casos) {
        const std::string t = c.texto();
        ASSERT_FALSE(t.empty()) << c.objeto;
        EXPECT_TRUE(LlevaObjeto(t, c.dueno, c.objeto)) << c.dueno << " " << c.objeto;
    }
}

TEST(MisionesTiroTrampas, BlancosDelCampoDeTiro) {
    const std::string t = TextoMisionTiroDemo();
    for (const char* s : {"SOLDADO_Z", "SOLDADO_RIFLE", "SOLDADO_FRANCO", "GUARDIA_ENTRENO", "SOLDADO_ATONTAR"})
        EXPECT_NE(t.find("[ .TOKEN " + std::string(s) + " "), std::string::npos) << s;
    // No item left loose on the quay: every weapon is somebody's.
    EXPECT_EQ(t.find("[ .TOKEN METRALLETA1 "), t.rfind("[ .TOKEN METRALLETA1 "));
}
