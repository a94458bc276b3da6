// A dialog drawn on the developer window with Dear ImGui: each control of its template at its
// place; what the user changes is kept in the control and reported as the control's message.
#include "Desarrollo/ObjetoWin.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Draws a dialog anew each frame and turns what the user does into window messages, added to the
// caller's vector instead of being handled on the spot. Each control's stored state feeds its
// widget, and a change is written back to that state before its message is pushed, so a handler
// reading the control finds the new value. After the controls come OnPaint and then the two
// popups, all inside the same window. PintaControl depends on that order: it draws only while
// pintando_ is set, as Dibuja does around OnPaint.
MensajeVentana Comando(HVentana v, int32_t id, int32_t codigo) { return {v, WM_COMMAND, HazWParam(id, codigo), 0}; }

ImVec2 Tamano(const ControlDialogo& d) { return ImVec2(float(d.w), float(d.h)); }

} // namespace

// Must run inside an ImGui frame. A dialog that is hidden or has no template or handle returns
// before the one-shot flags are read, so a pending alFrente_ or redimensiona_ waits until it is
// drawn.
void DialogoWin::Dibuja(std::vector<MensajeVentana>& mensajes) {
    if (!plantilla_ || !hwnd || !visible_) return;
    // ImGuiCond_Appearing places the window only when it appears, which leaves the user free to
    // drag it afterwards. The size is forced in one more case, the frame after redimensiona_ was
    // set.
    ImGui::SetNextWindowPos(ImVec2(float(x_), float(y_)), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(float(ancho_), float(alto_)),
                             redimensiona_ ? ImGuiCond_Always : ImGuiCond_Appearing);
    redimensiona_ = false;
    if (alFrente_) ImGui::SetNextWindowFocus();
    alFrente_ = false;
    // ImGui takes the window's identity from "###" onwards, so two dialogs with the same title
    // stay apart by their handle.
    const std::string titulo = std::string(plantilla_->titulo) + "###" + std::to_string(hwnd);
    bool abierta = true;
    // Begin returns false for a collapsed window: controls, OnPaint and popups are then skipped,
    // but End below must still run.
    if (ImGui::Begin(titulo.c_str(), &abierta)) {
        for (EstadoControl& c : controles_) {
            const ControlDialogo& d = c.def;
            // The control's address is its id, which keeps the fixed labels "##e", "##l", "##b"
            // and "##c" and equal button texts apart. Reallocating controles_ would change the
            // ids, and a widget in use would lose its focus.
            ImGui::PushID(&c);
            ImGui::SetCursorPos(ImVec2(float(d.x), float(d.y)));
            switch (d.tipo) {
                case TipoControl::Boton:
                    if (ImGui::Button(c.texto.c_str(), Tamano(d))) mensajes.push_back(Comando(hwnd, d.id, BN_CLICKED));
                    break;
                case TipoControl::Casilla: {
                    bool v = c.check != 0;
                    if (ImGui::Checkbox(c.texto.c_str(), &v)) {
                        c.check = v ? BST_CHECKED : BST_UNCHECKED;
                        mensajes.push_back(Comando(hwnd, d.id, BN_CLICKED));
                    }
                    break;
                }
                case TipoControl::Radio:
                    if (ImGui::RadioButton(c.texto.c_str(), c.check != 0)) {
                        c.check = BST_CHECKED;
                        mensajes.push_back(Comando(hwnd, d.id, BN_CLICKED));
                    }
                    break;
                case TipoControl::Texto: ImGui::TextUnformatted(c.texto.c_str()); break;
                // The text goes through "%s" because TextDisabled takes a format: a percent sign
                // in it must print as it is.
                case TipoControl::Grupo: ImGui::TextDisabled("%s", c.texto.c_str()); break;
                case TipoControl::Edicion: {
                    // Room for 5000 characters and the terminator. strncpy writes no terminator
                    // when the text fills the buffer, so the last byte is set by hand. A longer
                    // text is cut only in this copy; c.texto keeps it whole until the user edits.
                    char buffer[5001];
                    std::strncpy(buffer, c.texto.c_str(), sizeof buffer - 1);
                    buffer[sizeof buffer - 1] = '\0';
                    ImGui::SetNextItemWidth(float(d.w));
                    if (ImGui::InputText("##e", buffer, sizeof buffer)) {
                        c.texto = buffer;
                        mensajes.push_back(Comando(hwnd, d.id, EN_CHANGE));
                    }
                    break;
                }
                case TipoControl::Lista:
                case TipoControl::ListaMultiple:
                    if (ImGui::BeginListBox("##l", Tamano(d))) {
                        // With redibuja off the box is drawn empty, while its rows and selection
                        // are kept.
                        if (c.redibuja)
                            for (size_t i = 0; i < c.filas.size(); i++) {
                                Fila& f = c.filas[i];
                                const bool multiple = d.tipo == TipoControl::ListaMultiple;
                                // A multiple list keeps a mark in each row, a single one just the
                                // index cursel. A click moves cursel in both kinds.
                                const bool sel = multiple ? f.sel : c.cursel == int(i);
                                ImGui::PushID(int(i));
                                if (ImGui::Selectable(f.texto.c_str(), sel, ImGuiSelectableFlags_AllowDoubleClick)) {
                                    if (multiple) f.sel = !f.sel;
                                    c.cursel = int(i);
                                    // A double click reports twice: LBN_SELCHANGE for its first
                                    // click, then LBN_DBLCLK for the second.
                                    const bool doble = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
                                    mensajes.push_back(Comando(hwnd, d.id, doble ? LBN_DBLCLK : LBN_SELCHANGE));
                                }
                                ImGui::PopID();
                            }
                        ImGui::EndListBox();
                    }
                    break;
                case TipoControl::Barra: {
                    int v = c.posicion;
                    ImGui::SetNextItemWidth(float(d.w));
                    if (ImGui::SliderInt("##b", &v, c.minimo, c.maximo)) {
                        // A value typed into the slider with Ctrl+click can pass the limits, so it
                        // is clamped before it is stored. std::clamp needs minimo no greater than
                        // maximo.
                        c.posicion = std::clamp(v, c.minimo, c.maximo);
                        mensajes.push_back({hwnd, WM_HSCROLL, HazWParam(TB_THUMBTRACK, c.posicion), 0});
                    }
                    // Letting the thumb go reports its place.
                    if (ImGui::IsItemDeactivatedAfterEdit())
                        mensajes.push_back({hwnd, WM_HSCROLL, HazWParam(TB_THUMBPOSITION, c.posicion), 0});
                    break;
                }
                case TipoControl::Combo:
                    ImGui::SetNextItemWidth(float(d.w));
                    if (ImGui::BeginCombo("##c", c.texto.c_str())) {
                        for (size_t i = 0; i < c.filas.size(); i++) {
                            ImGui::PushID(int(i));
                            if (ImGui::Selectable(c.filas[i].texto.c_str(), c.cursel == int(i))) {
                                c.cursel = int(i);
                                // The closed combo shows c.texto, so it has to change together
                                // with cursel.
                                c.texto = c.filas[i].texto;
                                mensajes.push_back(Comando(hwnd, d.id, CBN_SELCHANGE));
                            }
                            ImGui::PopID();
                        }
                        ImGui::EndCombo();
                    }
                    break;
            }
            ImGui::PopID();
        }
        // The flag lets PintaControl draw now, while this window is ImGui's current one.
        pintando_ = true;
        OnPaint(0);
        pintando_ = false;
        // The path chooser.
        if (idEleccion_ != 0) {
            const char* nombreEleccion = "Selecciona un directorio##eleccion";
            // Asked for again on each frame while idEleccion_ is not 0, so the chooser stays up
            // until the choice is resolved.
            ImGui::OpenPopup(nombreEleccion);
            if (ImGui::BeginPopupModal(nombreEleccion, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
                char buffer[260];
                std::strncpy(buffer, textoEleccion_.c_str(), sizeof buffer - 1);
                buffer[sizeof buffer - 1] = '\0';
                ImGui::SetNextItemWidth(400.0f);
                if (ImGui::InputText("##ruta", buffer, sizeof buffer)) textoEleccion_ = buffer;
                // Both buttons are drawn before either result is used, so Cancel does not drop out
                // of the frame in which OK is pressed.
                const bool ok = ImGui::Button("OK");
                ImGui::SameLine();
                const bool cancela = ImGui::Button("Cancel");
                if (ok || cancela) {
                    ResuelveEleccionRuta(ok, textoEleccion_);
                    ImGui::CloseCurrentPopup();
                }
                ImGui::EndPopup();
            }
        }
        // The message box of a list with nothing selected.
        if (!aviso_.empty()) {
            // The "##aviso" suffix is not displayed, and it gives the popup a usable id even when
            // the title is empty.
            const std::string nombreAviso = tituloAviso_ + "##aviso";
            ImGui::OpenPopup(nombreAviso.c_str());
            if (ImGui::BeginPopupModal(nombreAviso.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
                ImGui::TextUnformatted(aviso_.c_str());
                if (ImGui::Button("OK")) {
                    QuitaAviso();
                    ImGui::CloseCurrentPopup();
                }
                ImGui::EndPopup();
            }
        }
    }
    ImGui::End();
    // The window's close box is the dialog's Cancel.
    if (!abierta) mensajes.push_back(Comando(hwnd, IDCANCEL, BN_CLICKED));
}

// Fills the control's rectangle with an opaque colour. It does nothing for an unknown id or
// outside OnPaint, when the current window could be another one.
void DialogoWin::PintaControl(int32_t id, uint8_t r, uint8_t g, uint8_t b) {
    const EstadoControl* c = Control(id);
    if (!pintando_ || !c) return;
    const ImVec2 ventana = ImGui::GetWindowPos();
    // Control places count from the top of the scrolled content: with the window at y 100,
    // scrolled by 30, a control at 50 is painted at 120.
    const ImVec2 origen(ventana.x - ImGui::GetScrollX(), ventana.y - ImGui::GetScrollY());
    const ImVec2 a(origen.x + float(c->def.x), origen.y + float(c->def.y));
    ImGui::GetWindowDrawList()->AddRectFilled(a, ImVec2(a.x + float(c->def.w), a.y + float(c->def.h)),
                                              IM_COL32(r, g, b, 255));
}
