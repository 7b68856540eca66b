/* The FreeType modules the browser build compiles: what a TrueType font needs to be read and
   drawn with grey levels, nothing more (see cmake/WebDependencies.cmake). */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
