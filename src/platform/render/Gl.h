/*
 * Keeps a single list of OpenGL functions and expands it wherever a per-function action is needed,
 * so the table of pointers and the code that fills it cannot drift apart. Control runs in one
 * direction: the caller makes a context current, passes a lookup function to Load, and afterwards
 * draws through the const table that api() returns. That table is shared by the whole process, and
 * the program and buffer wrappers fetch it anew for their calls instead of keeping pointers.
 * Calling a member before Load has succeeded for the first time means calling a null pointer.
 */
#pragma once

// OpenGL 3.3 core entry points, loaded at run time from the context's own
// driver (no link-time dependency on libGL, so headless tools and tests that
// never draw do not need a GL library at all). Only what the renderer uses is
// listed; call them as gl::api().Clear(...).

#include <GL/glcorearb.h>

namespace qm::gl {

// Each row pairs a pointer type from glcorearb.h with the function's name minus its gl prefix, and
// the macro passed as X decides what a row becomes: a member in Api, or a lookup with a null check
// in Load. X(PFNGLCLEARPROC, Clear), for example, gives the member Clear and a lookup of
// "glClear". A function is added by adding one row, which also makes it mandatory, because Load
// fails on the first name that resolves to null. Every row but the last needs its trailing
// backslash, and a // comment inside the list would swallow the rows after it.
#define QM_GL_FUNCTIONS(X)                                       \
    X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLGETSTRINGPROC, GetString)                             \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                         \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                           \
    X(PFNGLVIEWPORTPROC, Viewport)                               \
    X(PFNGLSCISSORPROC, Scissor)                                 \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
    X(PFNGLCULLFACEPROC, CullFace)                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                             \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                     \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
    X(PFNGLFINISHPROC, Finish)                                   \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                     \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)         \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                       \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                         \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                     \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
    X(PFNGLTEXPARAMETERFVPROC, TexParameterfv)                   \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                   \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer)                           \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)       \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)         \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// Stays a plain copyable struct because Load fills a local Api and assigns it to the shared one
// only after every lookup has succeeded. A failed Load therefore never leaves a half-filled table:
// the shared one keeps what it held before, which is all nulls on a first attempt.
struct Api {
// The null default gives every pointer a defined value before Load runs. The semicolon belongs to
// this macro because the list puts no separator between its rows, so a row expands to a complete
// declaration such as PFNGLCLEARPROC Clear = nullptr;
#define QM_GL_MEMBER(type, name) type name = nullptr;
    // Members are declared in list order. Load finds each one by name, so reordering rows does not
    // affect which function a member gets, but it does change the struct's layout, and everything
    // that includes this header must then be rebuilt together.
    QM_GL_FUNCTIONS(QM_GL_MEMBER)
#undef QM_GL_MEMBER
};

/// Resolves a GL function by name in the current context (SDL_GL_GetProcAddress, eglGetProcAddress...).
using ProcLoader = void* (*)(const char* name);

/// Loads every entry point; false (logged with the first missing name) if the
/// driver lacks one. Needs a current OpenGL 3.3 core context.
bool Load(ProcLoader loader);
/// The loaded entry points; meaningful only after a successful Load.
const Api& api();

}  // namespace qm::gl
