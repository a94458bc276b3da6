// Script-group reading helpers: reactivity flag names and group event names.
#include "Juego/Criaturas/LecturaScript.h"

#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using LecturaScriptTest = PruebaNodosMsb;

TEST(LecturaScript, TextoFlagsReactivos) {
    struct Caso {
        uint32_t flags;
        bool lineas;
        const char* texto;
    };
    const Caso casos[] = {
        {5, true, "REACTIVO_VER_ENEMIGOS\nSALIR_DEL_SITIO\n"},
        {0x18, false, "ATENDER_CADAVERES ATENDER_DISTRACCIONES "},
        {0, true, "NINGUN FLAG\n"},
        {0x20, false, "NINGUN FLAG\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.flags);
        std::string t = "old";
        TextoFlagsReactivos(c.flags, t, c.lineas);
        EXPECT_EQ(t, c.texto);
    }
    EXPECT_STREQ(NombreFlagReactivo(2), "REACTIVO_OIR_SONIDOS");
    EXPECT_STREQ(NombreFlagReactivo(3), "DESCONOCIDO");
    EXPECT_STREQ(NombreEventoGrupo(1), "TODOS_MIEMBROS_MUERTOS");
    EXPECT_STREQ(NombreEventoGrupo(2), "DESCONOCIDO");
}

TEST_F(LecturaScriptTest, LoadFlagsReactivosSigueTrasUnNombreMalo) {
    uint32_t m = 0;
    EXPECT_EQ(LoadFlagsReactivos(Nodo("( salir_del_sitio NO_EXISTE ATENDER_CADAVERES )"), m), 1);
    EXPECT_EQ(m, SALIR_DEL_SITIO | ATENDER_CADAVERES);
    m = 0;
    EXPECT_EQ(LoadFlagsReactivos(Nodo("( REACTIVO_VER_ENEMIGOS )"), m), 0);
    EXPECT_EQ(m, REACTIVO_VER_ENEMIGOS);
    const NodoMsb* l = Nodo("( UNO dos )");
    EXPECT_TRUE(TestNombreElemento(l, 1, "DOS"));
    EXPECT_FALSE(TestNombreElemento(l, 2, "DOS"));
}

} // namespace
